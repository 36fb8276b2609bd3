/*
 * Checks the contacts backend's replies before they are used and throws a FormatError for one that
 * does not hold. The wire readers turn a JSON value into a plain value or none, the isValid
 * predicates combine those readers into a yes or no for one record, and the require functions
 * apply both to a whole reply and throw with a message naming the operation. No state is kept
 * between calls. Some require functions return a reference into the reply, so the reply must
 * outlive its use.
 */
#include "shared/src/crm/contact_reply_checks.h"

#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <set>

#include "platform/json/format_error.h"
#include "shared/src/crm/contact_enumerations.h"
#include "shared/src/utils/json_text_form.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/random_uuid.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// The order counts: requireContactFunnel compares bucket i with entry i, so a reply must list all
// seven stages in this sequence, those with no contacts included.
constexpr std::array<std::string_view, 7> kStageOrder = {
    "LEAD", "MARKETING_QUALIFIED", "SALES_QUALIFIED", "OPPORTUNITY", "CUSTOMER", "EVANGELIST", "OTHER"};
// The stages a priority contact may be in; a customer, for one, is turned down.
constexpr std::array<std::string_view, 4> kOpenStages = {"LEAD", "MARKETING_QUALIFIED", "SALES_QUALIFIED",
                                                         "OPPORTUNITY"};
constexpr std::size_t kMaxPriorityContacts = 10;

// True also for a key that holds null, which findValue reports just like a missing one. It serves
// the fields where an explicit null must fail.
bool isPresent(const Json& object, std::string_view key) {
  return object.is_object() && object.find(key) != object.end();
}

bool isNullOrString(const Json* value) { return value == nullptr || value->is_string(); }

// Reading through wireInteger lets a count sent as the text "5" pass as 5.
bool isNonNegativeInteger(const Json* value) {
  const auto read = wireInteger(value);
  return read && *read >= 0;
}

bool isPositiveInteger(const Json* value) {
  const auto read = wireInteger(value);
  return read && *read >= 1;
}

// Null passes; else a finite number from 0 to `maximum` (no bound when none).
bool isNullableBoundedNumber(const Json* value, std::optional<double> maximum) {
  if (value == nullptr) return true;
  const auto read = wireNumber(value);
  return read && *read >= 0 && (!maximum || *read <= *maximum);
}

bool isDateTime(const Json* value) { return wireDateTime(value).has_value(); }
bool isNullableDateTime(const Json* value) { return value == nullptr || isDateTime(value); }

// A string that is exactly a wire value of the enumeration whose exact lookup `fromWire` is.
template <class FromWire>
bool isCanonical(const Json* value, FromWire fromWire) {
  return value != nullptr && value->is_string() && fromWire(value->get_ref<const std::string&>()).has_value();
}

bool isCanonicalStage(const Json* value) { return isCanonical(value, &ContactStage::fromWire); }

// When present, a list of strings only; a present null fails.
bool isOptionalStringList(const Json& object, std::string_view key) {
  if (!isPresent(object, key)) return true;
  const Json& value = object.at(key);
  if (!value.is_array()) return false;
  for (const Json& element : value) {
    if (!element.is_string()) return false;
  }
  return true;
}

// When present, a list whose every element passes `check`.
template <class Check>
bool isOptionalRecordList(const Json& object, std::string_view key, Check check) {
  if (!isPresent(object, key)) return true;
  const Json& value = object.at(key);
  if (!value.is_array()) return false;
  for (const Json& element : value) {
    if (!check(element)) return false;
  }
  return true;
}

// Without an expected id any non-blank id will do. An expected id is compared as given with the
// trimmed id of the record, so callers must pass it trimmed.
bool hasRecordId(const Json& value, const std::optional<std::string>& expectedId) {
  if (!value.is_object()) return false;
  const std::string id = wireRecordId(value);
  return !id.empty() && (!expectedId || id == *expectedId);
}

// A missing or null key passes; a number, boolean, list or object under one of the keys fails.
bool areOptionalStrings(const Json& object, std::initializer_list<std::string_view> keys) {
  for (const std::string_view key : keys) {
    if (!isNullOrString(findValue(object, key))) return false;
  }
  return true;
}

bool isValidCertification(const Json& value) {
  if (!hasRecordId(value, std::nullopt)) return false;
  // The file need only be an object; its contents are not examined here.
  const Json* file = findValue(value, "file");
  return isNullOrString(findValue(value, "name")) && (file == nullptr || file->is_object());
}

// A licence or an insurance under `key`: absent or null, or an object of valid dates, texts and certifications.
bool isOptionalContactDetails(const Json& contact, std::string_view key, bool insurance) {
  const Json* details = findValue(contact, key);
  if (details == nullptr) return true;
  if (!details->is_object()) return false;
  if (!isNullableDateTime(findValue(*details, "startDate")) || !isNullableDateTime(findValue(*details, "endDate"))) {
    return false;
  }
  // The flag picks the fields that belong to one kind alone: category and a non-negative amount
  // for an insurance, legalName for a licence.
  if (insurance) {
    if (!isNullOrString(findValue(*details, "category"))) return false;
    if (!isNullableBoundedNumber(findValue(*details, "amount"), std::nullopt)) return false;
  } else if (!isNullOrString(findValue(*details, "legalName"))) {
    return false;
  }
  // A null list passes here, unlike the contact's own lists, where a present null fails.
  const Json* certifications = findValue(*details, "certifications");
  if (certifications == nullptr) return true;
  if (!certifications->is_array()) return false;
  for (const Json& certification : *certifications) {
    if (!isValidCertification(certification)) return false;
  }
  return true;
}

// Two counts of at least 0 added; a sum past the largest integer stays there rather than wrapping around to agree
// with a small total.
std::int64_t saturatingSum(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  // Neither count is negative, so the sum can only overflow upwards and the maximum is the one
  // fallback needed.
  return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<std::int64_t>::max() : sum;
}

// Being noreturn, it lets callers go on to dereference what they have just tested.
[[noreturn]] void fail(std::string_view message) { throw FormatError(std::string(message)); }

}  // namespace

// A value that is no string is first turned into text, so an id sent as a number can still be
// compared. The text is held in a local because trimText returns a view, which is copied before
// the local goes.
std::string trimmedWireText(const Json* value) {
  if (value == nullptr || value->is_null()) return "";
  const std::string text = jsonTextForm(*value);
  return std::string(trimText(text));
}

std::string trimmedWireText(const Json& object, std::string_view key) {
  return trimmedWireText(findValue(object, key));
}

// A "uid" that is missing or blank gives way to "id": a uid of " " with an id of "c7" yields "c7".
std::string wireRecordId(const Json& object) {
  std::string id = trimmedWireText(object, "uid");
  return id.empty() ? trimmedWireText(object, "id") : id;
}

std::optional<std::int64_t> wireInteger(const Json* value) {
  if (value == nullptr) return std::nullopt;
  // Unsigned values come first because is_number_integer() is true for them too, and reading
  // 9223372036854775808 as a signed integer would wrap to a negative number.
  if (value->is_number_unsigned()) {
    const auto number = value->get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  if (value->is_number_integer()) return value->get<std::int64_t>();
  // A float counts when it has no fraction: 5.0 reads as 5, while 5.5 is none.
  if (value->is_number_float()) {
    const double number = value->get<double>();
    // 2^63 itself is out of range; every double below it in magnitude converts exactly.
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) >= 9223372036854775808.0) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(number);
  }
  if (value->is_string()) return parseDecimalInt(value->get_ref<const std::string&>());
  return std::nullopt;
}

// Numbers that are not finite become none, so they fail a range check instead of slipping through
// its comparisons.
std::optional<double> wireNumber(const Json* value) {
  if (value == nullptr) return std::nullopt;
  if (value->is_number()) {
    const double number = value->get<double>();
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
  }
  if (value->is_string()) return parseDecimalDouble(value->get_ref<const std::string&>());
  return std::nullopt;
}

// The text is trimmed before parsing. Only a DateFormatError turns into none; any other exception
// goes on to the caller.
std::optional<DateTime> wireDateTime(const Json* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  const std::string_view trimmed = trimText(value->get_ref<const std::string&>());
  if (trimmed.empty()) return std::nullopt;
  try {
    return DateTime::parse(trimmed);
  } catch (const DateFormatError&) {
    return std::nullopt;
  }
}

// Id, display name, stage, status and both timestamps are required. Most other fields may be
// missing or null, but doNotContact, the two text lists and the three record lists may only be
// missing: a null there fails the contact.
bool isValidContact(const Json& value, const std::optional<std::string>& expectedId) {
  if (!hasRecordId(value, expectedId)) return false;
  if (trimmedWireText(value, "displayName").empty()) return false;
  // Both are matched exactly, without trimming or case folding: "LEAD" passes, "lead" does not.
  if (!isCanonicalStage(findValue(value, "stage")) ||
      !isCanonical(findValue(value, "status"), &ContactStatus::fromWire)) {
    return false;
  }
  if (!isDateTime(findValue(value, "createdAt")) || !isDateTime(findValue(value, "updatedAt"))) return false;
  if (!areOptionalStrings(
          value, {"email", "phone", "companyName", "title", "country", "marketingPersonUid", "marketingCompanyUid",
                  "legalName", "taxName", "taxNumber", "account", "paymentPeriod", "areaOfService", "website",
                  "supplierPreferenceNote", "source", "ownerNotes", "icpTier"})) {
    return false;
  }
  // A category may be left out, but one that is given must be a known value.
  if (const Json* category = findValue(value, "category");
      category != nullptr && !isCanonical(category, &ContactCategory::fromWire)) {
    return false;
  }
  // Both ends are allowed, so 0 and 100 pass and 100.5 fails.
  if (!isNullableBoundedNumber(findValue(value, "icpScore"), 100)) return false;
  if (isPresent(value, "doNotContact") && !value.at("doNotContact").is_boolean()) return false;
  // Ranks start at 1; a rank of 0 fails the whole contact.
  if (const Json* rank = findValue(value, "supplierPreferenceRank"); rank != nullptr && !isPositiveInteger(rank)) {
    return false;
  }
  if (!isNullableDateTime(findValue(value, "lastContactedAt")) ||
      !isNullableDateTime(findValue(value, "nextFollowUpAt"))) {
    return false;
  }
  if (!isOptionalStringList(value, "tags") || !isOptionalStringList(value, "supplierPreferenceScope")) return false;
  // The lambdas supply the single-argument call the template makes: a default argument such as
  // expectedId is lost when a function is passed by pointer.
  if (!isOptionalRecordList(value, "activities", [](const Json& entry) { return isValidContactActivity(entry); }) ||
      !isOptionalRecordList(value, "tasks", [](const Json& entry) { return isValidContactTask(entry); }) ||
      !isOptionalRecordList(value, "deals", [](const Json& entry) { return isValidContactDeal(entry); })) {
    return false;
  }
  return isOptionalContactDetails(value, "insurance", true) && isOptionalContactDetails(value, "license", false);
}

// The stage is looked up among the deal stages, not the contact stages. The amount may be missing
// and has no upper bound, but a negative one fails.
bool isValidContactDeal(const Json& value, const std::optional<std::string>& expectedId) {
  return hasRecordId(value, expectedId) && !trimmedWireText(value, "name").empty() &&
         isCanonical(findValue(value, "stage"), &DealStage::fromWire) &&
         isNullableBoundedNumber(findValue(value, "amount"), std::nullopt) &&
         isNullOrString(findValue(value, "currency")) && isNullableDateTime(findValue(value, "expectedCloseAt")) &&
         isNullableDateTime(findValue(value, "closedAt")) && isDateTime(findValue(value, "createdAt")) &&
         isDateTime(findValue(value, "updatedAt"));
}

// Status and completedAt are checked separately, so a task that passes promises no relation
// between the two.
bool isValidContactTask(const Json& value, const std::optional<std::string>& expectedId) {
  return hasRecordId(value, expectedId) && !trimmedWireText(value, "title").empty() &&
         isNullOrString(findValue(value, "description")) &&
         isCanonical(findValue(value, "status"), &TaskStatus::fromWire) &&
         isNullableDateTime(findValue(value, "dueAt")) && isNullableDateTime(findValue(value, "completedAt")) &&
         isDateTime(findValue(value, "createdAt")) && isDateTime(findValue(value, "updatedAt"));
}

bool isValidContactActivity(const Json& value) {
  if (!hasRecordId(value, std::nullopt)) return false;
  // The type is trimmed before its lookup, unlike the exact match for a contact's stage and
  // status.
  const std::string type = trimmedWireText(value, "activityType");
  const std::optional<ActivityType> member = ActivityType::fromWire(type);
  if (!member) return false;
  if (!areOptionalStrings(value, {"subject", "body", "direction"}) ||
      !isNullableDateTime(findValue(value, "occurredAt")) || !isDateTime(findValue(value, "createdAt"))) {
    return false;
  }
  // A stage change must carry a UUID for the transition and two known, different stages: "LEAD" to
  // "OPPORTUNITY" passes, "LEAD" to "LEAD" fails.
  if (*member == ActivityType::stageChange) {
    const std::string from = trimmedWireText(value, "fromStage");
    const std::string to = trimmedWireText(value, "toStage");
    return isCanonicalUuid(trimmedWireText(value, "transitionId")) && ContactStage::fromWire(from) &&
           ContactStage::fromWire(to) && from != to;
  }
  // For other types these fields carry no meaning to check, so any text, null or absence will do.
  return areOptionalStrings(value, {"transitionId", "fromStage", "toStage"});
}

// The id is taken from "id" alone, without the "uid" that wireRecordId prefers. A reason is
// required too.
bool isValidPriorityContact(const Json& value) {
  if (!value.is_object() || trimmedWireText(value, "id").empty() || trimmedWireText(value, "displayName").empty()) {
    return false;
  }
  const Json* stage = findValue(value, "stage");
  bool open = false;
  // The stage must equal one of the open wire values exactly; a missing stage or one that is no
  // string leaves open false.
  for (const std::string_view wire : kOpenStages) {
    open = open || (stage != nullptr && stage->is_string() && stage->get_ref<const std::string&>() == wire);
  }
  return open && isNullOrString(findValue(value, "companyName")) &&
         isNullableBoundedNumber(findValue(value, "icpScore"), 100) &&
         isNullableDateTime(findValue(value, "nextFollowUpAt")) && !trimmedWireText(value, "reason").empty();
}

// The result points into the caller's reply, which must stay alive and unchanged while it is used.
// No reply at all fails like one of the wrong type.
const Json& requireContactReplyObject(const std::optional<Json>& reply, std::string_view operation) {
  if (!reply || !reply->is_object()) fail(std::string(operation) + " response must be a JSON object");
  return *reply;
}

void requireContactPage(const std::optional<Json>& reply) {
  const Json& page = requireContactReplyObject(reply, "listContacts");
  const Json* items = findValue(page, "items");
  // The offset may be 0 but the limit must be at least 1. The total is not compared with the
  // number of items.
  bool valid = items != nullptr && items->is_array() && isNonNegativeInteger(findValue(page, "total")) &&
               isNonNegativeInteger(findValue(page, "offset")) && isPositiveInteger(findValue(page, "limit"));
  // Testing valid first keeps a missing list from being dereferenced and stops at the first bad
  // contact, so one bad record rejects the whole page.
  for (std::size_t i = 0; valid && i < items->size(); ++i) valid = isValidContact((*items)[i]);
  if (!valid) fail("listContacts response missing items, pagination, or valid contact fields");
}

const Json& requireContactEnvelope(const std::optional<Json>& reply, std::string_view operation,
                                   const std::optional<std::string>& expectedId) {
  const Json& envelope = requireContactReplyObject(reply, operation);
  const Json* contact = findValue(envelope, "contact");
  // With no expected id, a contact with any non-blank id is accepted. With one, a reply about
  // another contact is refused.
  if (contact == nullptr || !isValidContact(*contact, expectedId)) {
    fail(std::string(operation) + " response missing valid persisted contact");
  }
  return *contact;
}

// Works from shape to content: first the types, then the limits, the stage buckets, the status
// counts and the priority contacts. Later steps dereference values without testing them because an
// earlier one has, so the order must hold.
void requireContactFunnel(const std::optional<Json>& reply) {
  const Json& funnel = requireContactReplyObject(reply, "getContactFunnel");
  const Json* summary = findValue(funnel, "summary");
  const Json* priority = findValue(funnel, "topPriority");
  if (summary == nullptr || !summary->is_object() || priority == nullptr || !priority->is_array() ||
      !isNonNegativeInteger(findValue(*summary, "total")) ||
      !isNonNegativeInteger(findValue(*summary, "overdueFollowUps")) || findValue(*summary, "byStage") == nullptr ||
      !findValue(*summary, "byStage")->is_array() || findValue(*summary, "byStatus") == nullptr ||
      !findValue(*summary, "byStatus")->is_array()) {
    fail("getContactFunnel response missing valid summary or priority contacts");
  }
  // Both counts were read as non-negative integers just above, so these optionals hold a value.
  const std::int64_t total = *wireInteger(findValue(*summary, "total"));
  const std::int64_t overdue = *wireInteger(findValue(*summary, "overdueFollowUps"));
  const Json& byStage = *findValue(*summary, "byStage");
  const Json& byStatus = *findValue(*summary, "byStatus");
  // Cast to signed so that it compares with total without mixing signedness.
  const auto priorityCount = static_cast<std::int64_t>(priority->size());
  // With a total of 4, five overdue follow-ups or five priority contacts are a contradiction. The
  // bucket count is settled here so that the loop below can index byStage.
  if (overdue > total || byStage.size() != kStageOrder.size() || priorityCount > total ||
      priority->size() > kMaxPriorityContacts) {
    fail("getContactFunnel response has inconsistent counts");
  }
  std::int64_t stageSum = 0;
  for (std::size_t i = 0; i < kStageOrder.size(); ++i) {
    const Json& bucket = byStage[i];
    // A bucket that is no object gives no count, and the test below then rejects it.
    const auto count = bucket.is_object() ? wireInteger(findValue(bucket, "count")) : std::nullopt;
    if (!bucket.is_object() || trimmedWireText(bucket, "stage") != kStageOrder[i] || !count || *count < 0) {
      fail("getContactFunnel response has invalid canonical stage buckets");
    }
    stageSum = saturatingSum(stageSum, *count);
  }
  std::int64_t statusSum = 0;
  std::set<std::string> seen;
  for (const Json& entry : byStatus) {
    const auto count = entry.is_object() ? wireInteger(findValue(entry, "count")) : std::nullopt;
    std::string status = entry.is_object() ? trimmedWireText(entry, "status") : std::string();
    std::string upper = status;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a char beyond ASCII can have. The upper-cased copy serves the lookup alone; the set keeps
    // the status as sent.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The insertion stands last, so it runs only for an entry that passed the other tests, and
    // nothing reads the moved-from status after it. A repeated status makes it return false and
    // fails the reply.
    if (!entry.is_object() || !ContactStatus::fromWire(upper) || !count || *count < 0 ||
        !seen.insert(std::move(status)).second) {
      fail("getContactFunnel response has invalid status counts");
    }
    statusSum = saturatingSum(statusSum, *count);
  }
  // The stage buckets must add up to the total exactly, while statuses may cover less of it. With
  // a total of 12, stages summing to 11 fail and statuses summing to 11 pass.
  bool consistent = stageSum == total && statusSum <= total;
  std::set<std::string> ids;
  for (std::size_t i = 0; consistent && i < priority->size(); ++i) {
    const Json& entry = (*priority)[i];
    // The id is recorded only for a valid contact; a second one with the same id makes the
    // insertion fail and ends the loop.
    consistent = isValidPriorityContact(entry) && ids.insert(trimmedWireText(entry, "id")).second;
  }
  if (!consistent) fail("getContactFunnel response has inconsistent records");
}

void requireFollowUpConfirmation(const Json& contact, bool clearFollowUp,
                                 const std::optional<DateTime>& nextFollowUpAt) {
  const Json* stored = findValue(contact, "nextFollowUpAt");
  bool matches = false;
  // Clearing takes precedence over a given date and expects the stored value to be missing, null
  // or blank.
  if (clearFollowUp) {
    matches = trimmedWireText(stored).empty();
  } else if (nextFollowUpAt) {
    const std::optional<DateTime> replied = wireDateTime(stored);
    // Moments are compared, not texts, so 10:00Z confirms 12:00+02:00. A stored date that cannot
    // be read does not match.
    matches = replied && replied->isAtSameMomentAs(*nextFollowUpAt);
  }
  // With neither a clearing nor a date there is nothing to match and this throws, so call it only
  // when one of them was sent.
  if (!matches) fail("logContactFollowUp response missing matching follow-up fields");
}

void requireDeleteConfirmation(const std::optional<Json>& reply, const std::string& id) {
  const Json& confirmation = requireContactReplyObject(reply, "deleteContact");
  const Json* deleted = findValue(confirmation, "deleted");
  const std::string sent(trimText(id));
  // Both ids are trimmed before they are compared. The flag must be the JSON value true: the text
  // "true" or a 1 fails, and the type is tested first because get<bool>() throws on another type.
  if (trimmedWireText(confirmation, "contactId") != sent || deleted == nullptr || !deleted->is_boolean() ||
      !deleted->get<bool>()) {
    fail("deleteContact response missing matching delete confirmation");
  }
}

}  // namespace tessarel
