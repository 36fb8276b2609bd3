#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/quote_line.h"
#include "shared/src/models/skeleton_model.h"

namespace tessarel {

// Where a contractor's answer to a quote request stands.
class ContractorQuoteStatus {
 public:
  enum Value : std::uint8_t { open, submitted, applied };

  constexpr ContractorQuoteStatus(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const ContractorQuoteStatus> values();

  // Upper-cased against the wire values; none and any other text give open.
  [[nodiscard]] static ContractorQuoteStatus fromString(std::optional<std::string_view> text);
  [[nodiscard]] std::string_view toJson() const;
  // "ContractorQuoteStatus.submitted".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// One contractor's answer to a quote request, made of quote lines.
class ContractorQuote : public SkeletonModel {
 public:
  ContractorQuote() : SkeletonModel(std::string()) {}

  // Id from "uid", else "id"; contact from "contactUID", else "contactUid". A mistyped value throws
  // JsonTypeError, a malformed date DateFormatError.
  [[nodiscard]] static ContractorQuote fromJson(const Json& object);
  // "id", "contractorName" and "status" always, the rest when set; the contact as "contactUID".
  [[nodiscard]] Json toJson() const;
  // The contact under "contactUid".
  [[nodiscard]] FieldMap toMap() const override;

  std::string contractorName;
  std::optional<std::string> contractorEmail;
  ContractorQuoteStatus status = ContractorQuoteStatus::open;
  std::optional<DateTime> submittedAt;
  std::optional<DateTime> appliedAt;
  std::optional<double> totalAmount;
  std::optional<std::string> notes;
  std::vector<QuoteLine> quoteLines;
  std::optional<std::string> contactUid;  // the contractor's contact record
  std::optional<std::string> inclusions;
  std::optional<std::string> exclusions;
};

}  // namespace tessarel
