/*
 * Reads and writes quote requests, their short list rows and the status both share. Each record
 * has a field table that drives its reading and writing, and the status goes through a wire table
 * with open as its fallback. The start day has its own rule in the request table, which passes
 * text to parseDateOnly and turns a day back into text with formatDateOnly. The small character
 * and calendar helpers at the top exist for that parser, which must check length and digits before
 * it computes numbers.
 */
#include "shared/src/models/quote_request.h"

#include <array>
#include <cstdio>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// An unknown status reads as open, so a request is taken as closed only when the text says so.
constexpr auto kQuoteRequestStatuses =
    wireTable<QuoteRequestStatus>("QuoteRequestStatus",
                                  {
                                      {QuoteRequestStatus::open, "OPEN", "open"},
                                      {QuoteRequestStatus::closed, "CLOSED", "closed"},
                                  },
                                  {.fallback = QuoteRequestStatus::open});
// Compares against six fixed characters, so the answer depends on neither the locale nor the sign
// of char.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Empty text passes, so the caller must settle the length first, as parseDateOnly does with its
// size check.
bool isDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The month must be 1 to 12, because it indexes the table as month - 1 without a check.
int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years are leap only when 400 divides them: 2000 has a 29 February and 1900 has not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

QuoteRequestStatus QuoteRequestStatus::fromString(std::optional<std::string_view> text) {
  return kQuoteRequestStatuses.parse(text);
}

std::span<const QuoteRequestStatus> QuoteRequestStatus::values() { return kQuoteRequestStatuses.values(); }

std::string_view QuoteRequestStatus::toJson() const { return kQuoteRequestStatuses[*this].wire; }

std::string QuoteRequestStatus::toString() const { return kQuoteRequestStatuses.memberText(*this); }

// The clock is read once and copied, so a new request has two equal dates. This relies on
// createdAt being declared before updatedAt, since members are initialised in declaration order.
QuoteRequest::QuoteRequest() : SkeletonModel(std::string()), createdAt(localNow()), updatedAt(createdAt) {}

namespace {

// The day work can start: text read leniently (anything that is no day reads as none), written as the day.
struct CalendarDateRule {
  using Type = CalendarDate;
  [[nodiscard]] std::optional<CalendarDate> get(const Json& object, std::string_view key) const {
    return QuoteRequest::parseDateOnly(readString(object, key));
  }
  [[nodiscard]] Json put(const CalendarDate& date, std::string_view) const {
    // The dereference holds because formatDateOnly returns none only when it is given none, and
    // here it is given a day.
    return *QuoteRequest::formatDateOnly(date);
  }
};

// Ids are read from "uid", else "id"; the scope from "scopeLineItems" (even empty), else "lineItems"; a missing
// date is now.
constexpr auto kQuoteRequestFields = recordFields(
    field("id", &QuoteRequest::id, text.orElse("").noneAs(""), {.write = Write::always, .preferredKey = "uid"}),
    field("title", &QuoteRequest::title, text), field("notes", &QuoteRequest::notes, text),
    field("status", &QuoteRequest::status, wireValue<QuoteRequestStatus>),
    field("createdAt", &QuoteRequest::createdAt, date.orNow()),
    field("updatedAt", &QuoteRequest::updatedAt, date.orNow()),
    field("files", &QuoteRequest::files, recordList<AssessmentFile>),
    field("images", &QuoteRequest::images, recordList<AssessmentImage>),
    field("lineItems", &QuoteRequest::lineItems, recordList<LineItem>, {.preferredKey = "scopeLineItems"}),
    field("contractorQuotes", &QuoteRequest::contractorQuotes, valueList<ContractorQuote>),
    field("ableToStartDate", &QuoteRequest::ableToStartDate, CalendarDateRule{}),
    field("workPeriod", &QuoteRequest::workPeriod, truncatedInteger));

// The id is looked up under "uid" first and written back as "id", as for the full request.
constexpr auto kSummaryFields =
    recordFields(field("id", &QuoteRequestSummary::id, text, {.preferredKey = "uid"}),
                 field("title", &QuoteRequestSummary::title, text),
                 field("status", &QuoteRequestSummary::status, wireValue<QuoteRequestStatus>),
                 field("createdAt", &QuoteRequestSummary::createdAt, date.orNow()),
                 field("contractorCount", &QuoteRequestSummary::contractorCount, truncatedInteger),
                 field("submittedCount", &QuoteRequestSummary::submittedCount, truncatedInteger),
                 field("appliedContractorQuoteUID", &QuoteRequestSummary::appliedContractorQuoteUID, text));

}  // namespace

QuoteRequest QuoteRequest::fromJson(const Json& object) {
  QuoteRequest request;
  // The request is filled as a local, so an exception from any field discards it and the caller
  // gets no half-read object.
  readFields<kQuoteRequestFields>(request, expectObject(object, "QuoteRequest"));
  return request;
}

Json QuoteRequest::toJson() const { return writeFields<kQuoteRequestFields>(*this); }

FieldMap QuoteRequest::toMap() const { return mapFields<kQuoteRequestFields>(*this); }

std::optional<CalendarDate> QuoteRequest::parseDateOnly(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  std::string_view trimmed = *text;
  while (!trimmed.empty() && isBlank(trimmed.front())) trimmed.remove_prefix(1);
  while (!trimmed.empty() && isBlank(trimmed.back())) trimmed.remove_suffix(1);
  // The size is tested first, which keeps the reads at positions 4 and 7 and the slices below
  // inside the text.
  if (trimmed.size() < 10 || trimmed[4] != '-' || trimmed[7] != '-') return std::nullopt;
  // Checking the digits here lets the lambda below subtract '0' without a test; signs and inner
  // blanks are refused too.
  if (!isDigits(trimmed.substr(0, 4)) || !isDigits(trimmed.substr(5, 2)) || !isDigits(trimmed.substr(8, 2))) {
    return std::nullopt;
  }
  // What follows the date is a time, ignored, but it must start with "T" or a blank and stay on one line.
  const std::string_view rest = trimmed.substr(10);
  // "2024-03-05T10:00" and "2024-03-05 10:00" pass, while "2024-03-051" is refused rather than cut
  // to a day.
  if (!rest.empty() && (rest.front() != 'T' && rest.front() != ' ')) return std::nullopt;
  if (rest.find_first_of("\n\r") != std::string_view::npos) return std::nullopt;
  // Builds the value digit by digit: "03" at position 5 gives 0, then 3. With at most four digits
  // it cannot overflow an int.
  const auto number = [&trimmed](std::size_t at, std::size_t length) {
    int value = 0;
    for (const char c : trimmed.substr(at, length)) value = value * 10 + (c - '0');
    return value;
  };
  const CalendarDate date{number(0, 4), number(5, 2), number(8, 2)};
  // The month range must come before the call to daysInMonth, and the short-circuit keeps a month
  // of 0 or 13 from reaching its table. "2023-02-29" fails here because that February has 28 days.
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > daysInMonth(date.year, date.month)) {
    return std::nullopt;
  }
  return date;
}

std::optional<std::string> QuoteRequest::formatDateOnly(const std::optional<CalendarDate>& date) {
  if (!date) return std::nullopt;
  char text[32];
  // The day 5 March 2024 becomes "2024-03-05", which parseDateOnly reads back as the same day.
  std::snprintf(text, sizeof text, "%d-%02d-%02d", date->year, date->month, date->day);
  return std::string(text);
}

// Covers a summary built without JSON; one read from JSON gets its missing date from the orNow
// rule in the table.
QuoteRequestSummary::QuoteRequestSummary() : createdAt(localNow()) {}

QuoteRequestSummary QuoteRequestSummary::fromJson(const Json& object) {
  QuoteRequestSummary summary;
  readFields<kSummaryFields>(summary, expectObject(object, "QuoteRequestSummary"));
  return summary;
}

Json QuoteRequestSummary::toJson() const { return writeFields<kSummaryFields>(*this); }

}  // namespace tessarel
