#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/contractor_quote.h"
#include "shared/src/models/skeleton_model.h"

namespace tessarel {

class AssessmentFile;
class AssessmentImage;
class LineItem;

// Whether a quote request still takes answers.
class QuoteRequestStatus {
 public:
  enum Value : std::uint8_t { open, closed };

  constexpr QuoteRequestStatus(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const QuoteRequestStatus> values();

  // "CLOSED" in any case gives closed; none and any other text open.
  [[nodiscard]] static QuoteRequestStatus fromString(std::optional<std::string_view> text);
  [[nodiscard]] std::string_view toJson() const;
  // "QuoteRequestStatus.open".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// A day of the calendar, without time or zone.
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator==(const CalendarDate&) const = default;
};

// A request for contractor quotes on part of an assessment's scope: some of its line items, files and images.
class QuoteRequest : public SkeletonModel {
 public:
  QuoteRequest();

  // Id from "uid", else "id"; line items from "scopeLineItems" (even empty), else "lineItems"; a missing date
  // is now; a malformed "ableToStartDate" reads as none. A mistyped value throws JsonTypeError, a malformed
  // date-time DateFormatError.
  [[nodiscard]] static QuoteRequest fromJson(const Json& object);
  // "id", "title", "status", "createdAt", "updatedAt" always, the rest when set, lists when not empty.
  [[nodiscard]] Json toJson() const;
  [[nodiscard]] FieldMap toMap() const override;

  // "YYYY-MM-DD", trimmed, optionally followed by "T" or a blank and anything up to the end of the line; none
  // for any other text or a day the calendar lacks.
  [[nodiscard]] static std::optional<CalendarDate> parseDateOnly(std::optional<std::string_view> text);
  // The year, then the two-digit month and day, joined by hyphens.
  [[nodiscard]] static std::optional<std::string> formatDateOnly(const std::optional<CalendarDate>& date);

  std::string title;
  std::optional<std::string> notes;
  QuoteRequestStatus status = QuoteRequestStatus::open;
  DateTime createdAt;
  DateTime updatedAt;
  std::vector<std::shared_ptr<AssessmentFile>> files;
  std::vector<std::shared_ptr<AssessmentImage>> images;
  std::vector<std::shared_ptr<LineItem>> lineItems;
  std::vector<ContractorQuote> contractorQuotes;
  std::optional<CalendarDate> ableToStartDate;
  std::optional<std::int64_t> workPeriod;  // whole days
};

// The row of one quote request in an assessment and in the list of its quote requests. A plain value.
class QuoteRequestSummary {
 public:
  QuoteRequestSummary();

  // As QuoteRequest's rules; counts take any number, truncated, and default to 0.
  [[nodiscard]] static QuoteRequestSummary fromJson(const Json& object);
  // Every field always, "appliedContractorQuoteUID" when set.
  [[nodiscard]] Json toJson() const;

  std::string id;
  std::string title;
  QuoteRequestStatus status = QuoteRequestStatus::open;
  DateTime createdAt;
  std::int64_t contractorCount = 0;
  std::int64_t submittedCount = 0;
  std::optional<std::string> appliedContractorQuoteUID;  // the contractor quote applied to the assessment
};

}  // namespace tessarel
