#include "shared/src/models/quote_request.h"

#include <array>
#include <cstdio>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/models/wire_table.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

constexpr auto kStatuses = wireTable<QuoteRequestStatus>("QuoteRequestStatus",
                                                         {
                                                             {QuoteRequestStatus::open, "OPEN", "open"},
                                                             {QuoteRequestStatus::closed, "CLOSED", "closed"},
                                                         },
                                                         {.fallback = QuoteRequestStatus::open});
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool isDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

DateTime dateOrNow(const Json& object, std::string_view key) { return readDateField(object, key).value_or(localNow()); }

}  // namespace

QuoteRequestStatus QuoteRequestStatus::fromString(std::optional<std::string_view> text) {
  return kStatuses.parse(text);
}

std::span<const QuoteRequestStatus> QuoteRequestStatus::values() { return kStatuses.values(); }

std::string_view QuoteRequestStatus::toJson() const { return kStatuses[*this].wire; }

std::string QuoteRequestStatus::toString() const { return kStatuses.memberText(*this); }

QuoteRequest::QuoteRequest() : SkeletonModel(std::string()), createdAt(localNow()), updatedAt(createdAt) {}

QuoteRequest QuoteRequest::fromJson(const Json& object) {
  expectObject(object, "QuoteRequest");
  QuoteRequest request;
  request.id = readEitherString(object, "uid", "id").value_or("");
  request.title = readString(object, "title").value_or("");
  request.notes = readString(object, "notes");
  request.status = QuoteRequestStatus::fromString(readString(object, "status"));
  request.createdAt = dateOrNow(object, "createdAt");
  request.updatedAt = dateOrNow(object, "updatedAt");
  request.files = readRecordList<AssessmentFile>(object, "files");
  request.images = readRecordList<AssessmentImage>(object, "images");
  request.lineItems = findValue(object, "scopeLineItems") ? readRecordList<LineItem>(object, "scopeLineItems")
                                                          : readRecordList<LineItem>(object, "lineItems");
  request.contractorQuotes = readValueList<ContractorQuote>(object, "contractorQuotes");
  request.ableToStartDate = parseDateOnly(readString(object, "ableToStartDate"));
  request.workPeriod = readTruncatedInt(object, "workPeriod");
  return request;
}

Json QuoteRequest::toJson() const {
  Json object = {{"id", id.value_or("")}, {"title", title}};
  putIfSet(object, "notes", notes);
  object["status"] = status.toJson();
  object["createdAt"] = createdAt.toIso8601Utc();
  object["updatedAt"] = updatedAt.toIso8601Utc();
  writeRecordList(object, "files", files);
  writeRecordList(object, "images", images);
  writeRecordList(object, "lineItems", lineItems);
  writeRecordList(object, "contractorQuotes", contractorQuotes);
  putIfSet(object, "ableToStartDate", formatDateOnly(ableToStartDate));
  putIfSet(object, "workPeriod", workPeriod);
  return object;
}

FieldMap QuoteRequest::toMap() const {
  return {{"id", fieldValue(id)},
          {"title", title},
          {"notes", fieldValue(notes)},
          {"status", status},
          {"createdAt", createdAt},
          {"updatedAt", updatedAt},
          {"files", files},
          {"images", images},
          {"lineItems", lineItems},
          {"contractorQuotes", contractorQuotes},
          {"ableToStartDate", fieldValue(ableToStartDate)},
          {"workPeriod", fieldValue(workPeriod)}};
}

std::optional<CalendarDate> QuoteRequest::parseDateOnly(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  std::string_view trimmed = *text;
  while (!trimmed.empty() && isBlank(trimmed.front())) trimmed.remove_prefix(1);
  while (!trimmed.empty() && isBlank(trimmed.back())) trimmed.remove_suffix(1);
  if (trimmed.size() < 10 || trimmed[4] != '-' || trimmed[7] != '-') return std::nullopt;
  if (!isDigits(trimmed.substr(0, 4)) || !isDigits(trimmed.substr(5, 2)) || !isDigits(trimmed.substr(8, 2))) {
    return std::nullopt;
  }
  // What follows the date is a time, ignored, but it must start with "T" or a blank and stay on one line.
  const std::string_view rest = trimmed.substr(10);
  if (!rest.empty() && (rest.front() != 'T' && rest.front() != ' ')) return std::nullopt;
  if (rest.find_first_of("\n\r") != std::string_view::npos) return std::nullopt;
  const auto number = [&trimmed](std::size_t at, std::size_t length) {
    int value = 0;
    for (const char c : trimmed.substr(at, length)) value = value * 10 + (c - '0');
    return value;
  };
  const CalendarDate date{number(0, 4), number(5, 2), number(8, 2)};
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > daysInMonth(date.year, date.month)) {
    return std::nullopt;
  }
  return date;
}

std::optional<std::string> QuoteRequest::formatDateOnly(const std::optional<CalendarDate>& date) {
  if (!date) return std::nullopt;
  char text[32];
  std::snprintf(text, sizeof text, "%d-%02d-%02d", date->year, date->month, date->day);
  return std::string(text);
}

QuoteRequestSummary::QuoteRequestSummary() : createdAt(localNow()) {}

QuoteRequestSummary QuoteRequestSummary::fromJson(const Json& object) {
  expectObject(object, "QuoteRequestSummary");
  QuoteRequestSummary summary;
  summary.id = readEitherString(object, "uid", "id").value_or("");
  summary.title = readString(object, "title").value_or("");
  summary.status = QuoteRequestStatus::fromString(readString(object, "status"));
  summary.createdAt = dateOrNow(object, "createdAt");
  summary.contractorCount = readTruncatedInt(object, "contractorCount").value_or(0);
  summary.submittedCount = readTruncatedInt(object, "submittedCount").value_or(0);
  summary.appliedContractorQuoteUID = readString(object, "appliedContractorQuoteUID");
  return summary;
}

Json QuoteRequestSummary::toJson() const {
  Json object = {{"id", id},
                 {"title", title},
                 {"status", status.toJson()},
                 {"createdAt", createdAt.toIso8601Utc()},
                 {"contractorCount", contractorCount},
                 {"submittedCount", submittedCount}};
  putIfSet(object, "appliedContractorQuoteUID", appliedContractorQuoteUID);
  return object;
}

}  // namespace tessarel
