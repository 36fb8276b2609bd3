/*
 * Copies one quote history object into its record, key by key, with a strictness chosen per field:
 * names and status fall back to "", ids and notes stay optional, and an unreadable date is
 * dropped.
 */
#include "shared/src/crm/contact_quote_history.h"

namespace tessarel {
namespace {

// The type is tested before get_ref, which throws on a value that is no string. The catch takes
// any exception, so one bad date never costs the whole entry.
std::optional<DateTime> optionalDateTime(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  if (value == nullptr || !value->is_string() || value->get_ref<const std::string&>().empty()) return std::nullopt;
  try {
    return DateTime::parse(value->get_ref<const std::string&>());
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

ContactQuoteHistoryEntry ContactQuoteHistoryEntry::fromJson(const Json& object) {
  ContactQuoteHistoryEntry entry;
  entry.contractorQuoteUid = readString(object, "contractorQuoteUID");
  entry.contractorName = readString(object, "contractorName").value_or("");
  entry.quoteRequestUid = readString(object, "quoteRequestUID");
  entry.quoteRequestTitle = readString(object, "quoteRequestTitle").value_or("");
  entry.assessmentUid = readString(object, "assessmentUID");
  entry.assessmentName = readString(object, "assessmentName").value_or("");
  entry.status = readString(object, "status").value_or("");
  entry.totalAmount = readFiniteDouble(object, "totalAmount");
  entry.submittedAt = optionalDateTime(object, "submittedAt");
  entry.appliedAt = optionalDateTime(object, "appliedAt");
  entry.createdAt = optionalDateTime(object, "createdAt");
  entry.inclusions = readString(object, "inclusions");
  entry.exclusions = readString(object, "exclusions");
  // A missing list leaves quoteLines empty. Otherwise the lines keep their order, and each must be
  // an object before QuoteLine reads it.
  if (const Json* lines = readArray(object, "quoteLines")) {
    for (const Json& line : *lines) entry.quoteLines.push_back(QuoteLine::fromJson(expectObject(line, "quoteLines")));
  }
  return entry;
}

}  // namespace tessarel
