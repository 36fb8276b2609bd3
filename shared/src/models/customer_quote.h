#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/skeleton_model.h"

namespace tessarel {

class AssessmentFile;
class AssessmentImage;
class LineItem;

// Where a quote to a customer stands.
class CustomerQuoteStatus {
 public:
  enum Value : std::uint8_t { draft, sent, accepted, declined, superseded, cancelled };

  constexpr CustomerQuoteStatus(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const CustomerQuoteStatus> values();

  // Upper-cased against the wire values; none and any other text give draft.
  [[nodiscard]] static CustomerQuoteStatus fromString(std::optional<std::string_view> text);
  [[nodiscard]] std::string_view toJson() const;
  // "CustomerQuoteStatus.superseded".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// A priced quote drafted from an assessment's line items, sent to a customer and revised until answered.
class CustomerQuote : public SkeletonModel {
 public:
  CustomerQuote();

  // Id from "uid", else "id"; revision 1 and creation now when absent. A mistyped value throws JsonTypeError,
  // a malformed date DateFormatError.
  [[nodiscard]] static CustomerQuote fromJson(const Json& object);
  // "id", "title", "status", "customerName", "revision", "createdAt" always, the rest when set, lists when
  // not empty.
  [[nodiscard]] Json toJson() const;
  // All eighteen fields, set or not.
  [[nodiscard]] FieldMap toMap() const override;

  std::string title;
  std::optional<std::string> notes;
  CustomerQuoteStatus status = CustomerQuoteStatus::draft;
  std::string customerName;
  std::optional<std::string> customerEmail;
  std::int64_t revision = 1;
  std::optional<double> totalAmount;
  std::optional<std::string> currency;
  std::optional<double> taxRate;
  DateTime createdAt;
  std::optional<DateTime> sentAt;
  std::optional<DateTime> respondedAt;  // accepted or declined
  std::optional<std::string> declineReason;
  std::optional<std::string> link;  // the customer-facing address of the quote
  std::vector<std::shared_ptr<LineItem>> lineItems;
  std::vector<std::shared_ptr<AssessmentFile>> files;
  std::vector<std::shared_ptr<AssessmentImage>> images;
};

// A customer quote's row in the list of an assessment's quotes. A plain value.
class CustomerQuoteSummary {
 public:
  CustomerQuoteSummary();

  [[nodiscard]] static CustomerQuoteSummary fromJson(const Json& object);
  [[nodiscard]] Json toJson() const;

  std::string id;
  std::string title;
  std::string customerName;
  std::optional<std::string> customerEmail;
  CustomerQuoteStatus status = CustomerQuoteStatus::draft;
  std::int64_t revision = 1;
  std::optional<double> totalAmount;
  std::optional<std::string> currency;
  DateTime createdAt;
  std::optional<DateTime> sentAt;
  std::optional<DateTime> respondedAt;
  std::optional<std::string> declineReason;
};

}  // namespace tessarel
