#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// Whether an inbound address receives mail. Read exactly: "active", "revoked", anything else unknown.
class EmailAliasStatus {
 public:
  enum Value : std::uint8_t { active, revoked, unknown };

  constexpr EmailAliasStatus(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  [[nodiscard]] static EmailAliasStatus fromString(std::optional<std::string_view> text);
  // "EmailAliasStatus.active".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// What the backend does with the mail that arrives at an address.
class EmailAliasTarget {
 public:
  enum Value : std::uint8_t { enquiry, invoice, general };

  constexpr EmailAliasTarget(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const EmailAliasTarget> values();
  // The member whose wire value is exactly the text; enquiry for none and any other text.
  [[nodiscard]] static EmailAliasTarget fromWire(std::optional<std::string_view> text);

  // The wire value, "assessment".
  [[nodiscard]] std::string_view target() const;
  // The short name on the target choice, "Enquiries".
  [[nodiscard]] std::string_view label() const;
  // The explanation shown with it.
  [[nodiscard]] std::string_view description() const;
  // "EmailAliasTarget.enquiry".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// One inbound address as the backend reports it.
struct EmailAliasView {
  // Texts strictly (absent and null give "", "ownerType" "USER"); "lastUsedAt" a text, none when it is no date.
  // Throws JsonTypeError for a mistyped value and makes no address.
  [[nodiscard]] static EmailAliasView fromJson(const Json& object);

  std::string address;
  std::string localPart;  // the part before "@": the address's key in every path
  std::string ownerType = "USER";
  std::string label;
  EmailAliasStatus status = EmailAliasStatus::unknown;
  EmailAliasTarget target = EmailAliasTarget::enquiry;
  std::vector<std::string> blockedSenders;  // entries as EmailBlocklist normalises them
  std::optional<DateTime> lastUsedAt;
};

}  // namespace tessarel
