/*
 * Maps contacts and their nested records to and from JSON, and makes display labels for contact
 * tags. Each record type has one constexpr field table that ties a JSON key to a member, a
 * conversion and optional write rules. fromJson hands the table to readContactRecord and toJson
 * hands the same table to writeFields, so a new plain field needs only a table entry. The code
 * outside the tables covers what they do not express: the nested "file" object of a certification,
 * and licences or insurances with nothing in them.
 */
#include "shared/src/crm/contact.h"

#include <cctype>

#include "shared/src/crm/contact_field_rules.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// Here "id" is the main key and "uid" the other one; in the contact, deal, task and activity
// tables the two trade places. The url and contentType members are absent because they sit one
// level down, under "file", where fromJson and toJson handle them by hand.
constexpr auto kCertificationFields = recordFields(
    field("id", &ContactCertification::id, textForm.orElse(""), {.write = Write::always, .otherKey = "uid"}),
    field("name", &ContactCertification::name, text));

// A field added here also needs a test in ContactLicense::tryFromJson, or a licence holding
// nothing but that field is dropped as blank.
constexpr auto kLicenseFields = recordFields(field("legalName", &ContactLicense::legalName, text),
                                             field("startDate", &ContactLicense::startDate, dateOfTextForm),
                                             field("endDate", &ContactLicense::endDate, dateOfTextForm),
                                             field("certifications", &ContactLicense::certifications,
                                                   objectEntries<ContactCertification>, {.write = Write::always}));

// The same holds for ContactInsurance::tryFromJson, which tests each of these five members.
constexpr auto kInsuranceFields = recordFields(field("category", &ContactInsurance::category, text),
                                               field("startDate", &ContactInsurance::startDate, dateOfTextForm),
                                               field("endDate", &ContactInsurance::endDate, dateOfTextForm),
                                               field("amount", &ContactInsurance::amount, number),
                                               field("certifications", &ContactInsurance::certifications,
                                                     objectEntries<ContactCertification>, {.write = Write::always}));

// createdAt and updatedAt are marked Write::never and use strictDate, whereas the two closing
// dates carry no such mark and use lenientDate. The task, activity and contact tables divide their
// dates in the same way.
constexpr auto kDealFields =
    recordFields(field("uid", &ContactDeal::uid, text.orElse(""), {.write = Write::never, .otherKey = "id"}),
                 field("name", &ContactDeal::name, text.orElse(""), {.write = Write::always}),
                 field("stage", &ContactDeal::stage, wireValue<DealStage>, {.write = Write::always}),
                 field("amount", &ContactDeal::amount, number), field("currency", &ContactDeal::currency, text),
                 field("expectedCloseAt", &ContactDeal::expectedCloseAt, lenientDate),
                 field("closedAt", &ContactDeal::closedAt, lenientDate),
                 field("createdAt", &ContactDeal::createdAt, strictDate, {.write = Write::never}),
                 field("updatedAt", &ContactDeal::updatedAt, strictDate, {.write = Write::never}));

// Only title and status are marked Write::always; the description and the due and completion dates
// have no write rule of their own.
constexpr auto kTaskFields = recordFields(
    field("uid", &ContactTask::uid, text.orElse(""), {.write = Write::never, .otherKey = "id"}),
    field("title", &ContactTask::title, text.orElse(""), {.write = Write::always}),
    field("description", &ContactTask::description, text),
    field("status", &ContactTask::status, wireValue<TaskStatus>, {.write = Write::always}),
    field("dueAt", &ContactTask::dueAt, lenientDate), field("completedAt", &ContactTask::completedAt, lenientDate),
    field("createdAt", &ContactTask::createdAt, strictDate, {.write = Write::never}),
    field("updatedAt", &ContactTask::updatedAt, strictDate, {.write = Write::never}));

// Unlike deals and tasks, an activity has a createdAt but no updatedAt.
constexpr auto kActivityFields = recordFields(
    field("uid", &ContactActivity::uid, text.orElse(""), {.write = Write::never, .otherKey = "id"}),
    field("activityType", &ContactActivity::activityType, wireValue<ActivityType>, {.write = Write::always}),
    field("subject", &ContactActivity::subject, text), field("body", &ContactActivity::body, text),
    field("direction", &ContactActivity::direction, text), field("transitionId", &ContactActivity::transitionId, text),
    field("fromStage", &ContactActivity::fromStage, text), field("toStage", &ContactActivity::toStage, text),
    field("occurredAt", &ContactActivity::occurredAt, lenientDate),
    field("createdAt", &ContactActivity::createdAt, strictDate, {.write = Write::never}));

// The activities, tasks and deals lists are marked Write::never, like uid and the two time stamps;
// each of those records has a toJson of its own. The tags are marked Write::always, though
// supplierPreferenceScope, which uses the same textFormList conversion, is not.
constexpr auto kContactFields = recordFields(
    field("uid", &Contact::uid, text.orElse(""), {.write = Write::never, .otherKey = "id"}),
    field("displayName", &Contact::displayName, text.orElse(""), {.write = Write::always}),
    field("email", &Contact::email, text), field("phone", &Contact::phone, text),
    field("companyName", &Contact::companyName, text), field("title", &Contact::title, text),
    field("country", &Contact::country, text), field("marketingPersonUid", &Contact::marketingPersonUid, text),
    field("marketingCompanyUid", &Contact::marketingCompanyUid, text),
    field("stage", &Contact::stage, wireValue<ContactStage>, {.write = Write::always}),
    field("status", &Contact::status, wireValue<ContactStatus>, {.write = Write::always}),
    field("legalName", &Contact::legalName, text), field("category", &Contact::category, wireValue<ContactCategory>),
    field("taxName", &Contact::taxName, text), field("taxNumber", &Contact::taxNumber, text),
    field("account", &Contact::account, text), field("paymentPeriod", &Contact::paymentPeriod, text),
    field("areaOfService", &Contact::areaOfService, text), field("website", &Contact::website, text),
    field("insurance", &Contact::insurance, detailsIfObject<ContactInsurance>),
    field("license", &Contact::license, detailsIfObject<ContactLicense>),
    field("supplierPreferenceRank", &Contact::supplierPreferenceRank, truncatedInteger),
    field("supplierPreferenceScope", &Contact::supplierPreferenceScope, textFormList),
    field("supplierPreferenceNote", &Contact::supplierPreferenceNote, text), field("source", &Contact::source, text),
    field("ownerNotes", &Contact::ownerNotes, text), field("icpScore", &Contact::icpScore, number),
    field("icpTier", &Contact::icpTier, text),
    field("doNotContact", &Contact::doNotContact, flag, {.write = Write::always}),
    field("lastContactedAt", &Contact::lastContactedAt, lenientDate),
    field("nextFollowUpAt", &Contact::nextFollowUpAt, lenientDate),
    field("tags", &Contact::tags, textFormList, {.write = Write::always}),
    field("createdAt", &Contact::createdAt, strictDate, {.write = Write::never}),
    field("updatedAt", &Contact::updatedAt, strictDate, {.write = Write::never}),
    field("activities", &Contact::activities, valueList<ContactActivity>, {.write = Write::never}),
    field("tasks", &Contact::tasks, valueList<ContactTask>, {.write = Write::never}),
    field("deals", &Contact::deals, valueList<ContactDeal>, {.write = Write::never}));

}  // namespace

ContactCertification ContactCertification::fromJson(const Json& object) {
  ContactCertification certification =
      readContactRecord<ContactCertification, kCertificationFields>(object, "certification");
  // A "file" that is absent or not an object is passed over without an error, and url and
  // contentType are left as the table read made them.
  if (const Json* file = findValue(object, "file"); file && file->is_object()) {
    certification.url = readString(*file, "url");
    certification.contentType = readString(*file, "contentType");
  }
  return certification;
}

Json ContactCertification::toJson() const {
  Json json = writeFields<kCertificationFields>(*this);
  // The object is built anew from the two members, so any other key that "file" held when it was
  // read is not written back. With neither member set, the key is left out altogether.
  if (url || contentType) {
    Json file = Json::object();
    if (url) file["url"] = *url;
    if (contentType) file["contentType"] = *contentType;
    json["file"] = std::move(file);
  }
  return json;
}

ContactLicense ContactLicense::fromJson(const Json& object) {
  return readContactRecord<ContactLicense, kLicenseFields>(object, "license");
}

std::optional<ContactLicense> ContactLicense::tryFromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  ContactLicense license = fromJson(value);
  // An object with none of these details counts as no licence at all. A single certification is
  // enough to keep it.
  if (!license.legalName && !license.startDate && !license.endDate && license.certifications.empty()) {
    return std::nullopt;
  }
  return license;
}

Json ContactLicense::toJson() const { return writeFields<kLicenseFields>(*this); }

ContactInsurance ContactInsurance::fromJson(const Json& object) {
  return readContactRecord<ContactInsurance, kInsuranceFields>(object, "insurance");
}

std::optional<ContactInsurance> ContactInsurance::tryFromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  ContactInsurance insurance = fromJson(value);
  // The same rule as for a licence, with the category and the amount among the details that keep
  // the record.
  if (!insurance.category && !insurance.startDate && !insurance.endDate && !insurance.amount &&
      insurance.certifications.empty()) {
    return std::nullopt;
  }
  return insurance;
}

Json ContactInsurance::toJson() const { return writeFields<kInsuranceFields>(*this); }

ContactDeal ContactDeal::fromJson(const Json& object) {
  return readContactRecord<ContactDeal, kDealFields>(object, "deal");
}

Json ContactDeal::toJson() const { return writeFields<kDealFields>(*this); }

ContactTask ContactTask::fromJson(const Json& object) {
  return readContactRecord<ContactTask, kTaskFields>(object, "task");
}

Json ContactTask::toJson() const { return writeFields<kTaskFields>(*this); }

ContactActivity ContactActivity::fromJson(const Json& object) {
  return readContactRecord<ContactActivity, kActivityFields>(object, "activity");
}

Json ContactActivity::toJson() const { return writeFields<kActivityFields>(*this); }

Contact Contact::fromJson(const Json& object) { return readContactRecord<Contact, kContactFields>(object, "contact"); }

Json Contact::toJson() const { return writeFields<kContactFields>(*this); }

// Upper-cases the first letter of each word and joins the words with single spaces: " air   duct "
// becomes "Air Duct". The other letters stay as they are, so "roof REPAIR" becomes "Roof REPAIR".
std::string contactTagDisplayLabel(const std::string& tag) {
  const std::string_view trimmed = trimText(tag);
  if (trimmed.empty()) return "";
  // Compares the whole tag, not its words: "hvac" becomes "HVAC", but "hvac repair" goes through
  // the loop and becomes "Hvac Repair".
  if (lowerCaseAscii(trimmed) == "hvac") return "HVAC";
  std::string label;
  std::size_t start = 0;
  while (start < trimmed.size()) {
    while (start < trimmed.size() && std::isspace(static_cast<unsigned char>(trimmed[start]))) ++start;
    std::size_t end = start;
    while (end < trimmed.size() && !std::isspace(static_cast<unsigned char>(trimmed[end]))) ++end;
    // No word is left, only white space up to the end. Without this stop, the code below would
    // read trimmed[start] past the last character.
    if (end == start) break;
    if (!label.empty()) label += ' ';
    // The cast to unsigned char is required: toupper is undefined for a negative char, which a
    // non-ASCII byte can be.
    label += static_cast<char>(std::toupper(static_cast<unsigned char>(trimmed[start])));
    // For "air   duct" the second word has start 6 and end 10, so this appends the 3 characters
    // from index 7, "uct". A one-letter word appends nothing.
    label.append(trimmed.substr(start + 1, end - start - 1));
    start = end;
  }
  return label;
}

}  // namespace tessarel
