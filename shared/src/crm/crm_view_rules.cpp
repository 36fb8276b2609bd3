/*
 * Turns loaded contacts, filters and funnel counts into the lists, figures and texts a CRM view
 * displays. The functions take records the caller holds and return new values, or pointers into
 * the caller's vector. The only state kept between calls is a constant tag list. Small helpers
 * decide what counts as blank and how parts are joined. The detail rows are built on the summary,
 * label and date functions, so a wording changed there shows up in the rows too.
 */
#include "shared/src/crm/crm_view_rules.h"

#include <algorithm>
#include <cstdio>

#include "shared/src/crm/crm_contact.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// Text made only of white space counts as missing, just like an absent value, so callers may
// dereference the optional once this returns false.
bool isBlank(const std::optional<std::string>& text) { return !text || trimText(*text).empty(); }

std::string trimmed(const std::string& text) { return std::string(trimText(text)); }

// The separator goes in only once some text exists, so leading empty parts leave no stray
// separator; a later empty part would, which is why callers drop blanks first.
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (const auto& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// A stage the backend summary does not list counts as 0, and the first entry wins if one is
// repeated.
std::int64_t stageCount(const ContactFunnelSummary& summary, ContactStage stage) {
  for (const auto& entry : summary.byStage) {
    if (entry.stage == stage) return entry.count;
  }
  return 0;
}

std::string certificationCount(std::size_t count) {
  return std::to_string(count) + " certification" + (count == 1 ? "" : "s");
}

// With no parts the title stands alone, without a colon: "License", as against "License: Acme · 2
// certifications".
std::string summary(std::string_view title, std::vector<std::string> parts) {
  if (parts.empty()) return std::string(title);
  return std::string(title) + ": " + joined(parts, " · ");
}

// Compares tags exactly as stored, so "Plumbing" is added beside "plumbing". The linear search
// keeps the order of first appearance, which a set would lose.
void addUnique(std::vector<std::string>& tags, const std::string& tag) {
  if (trimText(tag).empty()) return;
  if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
}

}  // namespace

// The switch has no default, so a compiler can warn when a new stage lacks a label; the return
// after it covers values outside the enumerators.
std::string_view crmStageLabel(ContactStage stage) {
  switch (stage) {
    case ContactStage::lead:
      return "Lead";
    case ContactStage::marketingQualified:
      return "Marketing Qualified";
    case ContactStage::salesQualified:
      return "Sales Qualified";
    case ContactStage::opportunity:
      return "Opportunity";
    case ContactStage::customer:
      return "Customer";
    case ContactStage::evangelist:
      return "Evangelist";
    case ContactStage::other:
      return "Other";
  }
  return "Other";
}

std::string_view crmStatusLabel(ContactStatus status) {
  switch (status) {
    case ContactStatus::newStatus:
      return "New";
    case ContactStatus::open:
      return "Open";
    case ContactStatus::inProgress:
      return "In Progress";
    case ContactStatus::openDeal:
      return "Open Deal";
    case ContactStatus::unqualified:
      return "Unqualified";
    case ContactStatus::attemptedToContact:
      return "Attempted to Contact";
    case ContactStatus::connected:
      return "Connected";
    case ContactStatus::badTiming:
      return "Bad Timing";
  }
  return "New";
}

std::string_view crmCategoryLabel(ContactCategory category) {
  switch (category) {
    case ContactCategory::supplier:
      return "Supplier";
    case ContactCategory::subcontractor:
      return "Subcontractor";
    case ContactCategory::client:
      return "Client";
  }
  return "Supplier";
}

// The result points into `contacts`, so it is valid only while that vector lives and is not
// resized or reassigned. Filters that are not set let every contact pass.
std::vector<const Contact*> crmFilteredContacts(const std::vector<Contact>& contacts, const CrmFilters& filters) {
  const std::string query = lowerCaseAscii(trimText(filters.query));
  std::vector<const Contact*> listed;
  for (const auto& contact : contacts) {
    if (filters.stage && contact.stage != *filters.stage) continue;
    if (filters.status && contact.status != *filters.status) continue;
    // One shared tag is enough: a contact tagged "roofing" and "tiling" passes a filter of
    // "tiling" and "hvac". An untagged contact fails as soon as a tag filter is set.
    if (!filters.tags.empty() && std::none_of(contact.tags.begin(), contact.tags.end(),
                                              [&](const std::string& tag) { return filters.tags.contains(tag); })) {
      continue;
    }
    // The search text is built last, only for contacts that passed the other filters. Because the
    // fields are joined into one string, a query can match across two neighbouring fields, such as
    // the end of a name and the start of an e-mail.
    if (!query.empty()) {
      const std::string haystack = lowerCaseAscii(contact.displayName + " " + contact.email.value_or("") + " " +
                                                  contact.companyName.value_or("") + " " + contact.title.value_or(""));
      if (haystack.find(query) == std::string::npos) continue;
    }
    listed.push_back(&contact);
  }
  return listed;
}

// Built on first use and shared afterwards; callers that want to extend the list must copy it, as
// crmFilterBarTags does.
const std::vector<std::string>& crmStandardTags() {
  static const std::vector<std::string> tags{"plumbing",   "electrical",  "carpenter", "roofing",    "painting",
                                             "concreting", "landscaping", "hvac",      "plastering", "tiling",
                                             "glazing",    "demolition",  "general"};
  return tags;
}

// Starting from a copy of the standard tags puts them first, and a contact tag equal to one of
// them adds no second chip.
std::vector<std::string> crmFilterBarTags(const CrmData* data) {
  std::vector<std::string> tags = crmStandardTags();
  if (!data) return tags;
  for (const auto& tag : data->ownerTags) addUnique(tags, tag);
  for (const auto& contact : data->contacts) {
    for (const auto& tag : contact.tags) addUnique(tags, tag);
  }
  return tags;
}

// The set sorts the tags and drops repeats. Standard tags are not filtered out here, so one that a
// contact carries is in the result as well.
std::set<std::string> crmKnownTags(const CrmData* data) {
  std::set<std::string> tags;
  if (!data) return tags;
  for (const auto& tag : data->ownerTags) {
    if (!trimText(tag).empty()) tags.insert(tag);
  }
  for (const auto& contact : data->contacts) {
    for (const auto& tag : contact.tags) {
      if (!trimText(tag).empty()) tags.insert(tag);
    }
  }
  return tags;
}

bool crmAnyContactTagged(const std::vector<Contact>& contacts) {
  return std::any_of(contacts.begin(), contacts.end(), [](const Contact& contact) { return !contact.tags.empty(); });
}

// Null means either that nothing is selected or that the selected contact is not among the loaded
// ones, for example after new data arrived. The pointer has the same lifetime limits as those of
// crmFilteredContacts.
const Contact* crmSelectedContact(const std::vector<Contact>& contacts, const std::optional<std::string>& selectedId) {
  if (!selectedId) return nullptr;
  for (const auto& contact : contacts) {
    if (contact.uid == *selectedId) return &contact;
  }
  return nullptr;
}

// "Total" is taken from the summary and not added up from the pills, since evangelists and other
// contacts have no pill. "Qualified" adds two stages, so 3 marketing and 2 sales qualified give 5,
// but it carries only the sales-qualified stage.
std::vector<CrmKpiFigure> crmKpiFigures(const ContactFunnelSummary& summary) {
  std::vector<CrmKpiFigure> figures{
      {"Total", summary.total, CrmKpiTone::primary},
      {"Leads", stageCount(summary, ContactStage::lead), CrmKpiTone::stage, ContactStage::lead},
      {"Qualified",
       stageCount(summary, ContactStage::marketingQualified) + stageCount(summary, ContactStage::salesQualified),
       CrmKpiTone::stage, ContactStage::salesQualified},
      {"Opportunities", stageCount(summary, ContactStage::opportunity), CrmKpiTone::stage, ContactStage::opportunity},
      {"Customers", stageCount(summary, ContactStage::customer), CrmKpiTone::stage, ContactStage::customer},
  };
  if (summary.overdueFollowUps > 0) figures.push_back({"Overdue", summary.overdueFollowUps, CrmKpiTone::overdue});
  return figures;
}

std::string crmContactRowSubtitle(const Contact& contact) {
  std::vector<std::string> parts;
  if (!isBlank(contact.title)) parts.push_back(*contact.title);
  if (!isBlank(contact.companyName)) parts.push_back(*contact.companyName);
  return joined(parts, " · ");
}

// The count is left out at 0 and singular at 1: " · 1 project", " · 2 projects".
std::string crmSuggestionSubtitle(const CrmContact& suggestion) {
  std::string text(suggestion.kind.label());
  const std::size_t count = suggestion.projects.size();
  if (count > 0) text += " · " + std::to_string(count) + " project" + (count == 1 ? "" : "s");
  return text;
}

std::string crmSuggestionsHeaderSubtitle(std::size_t count) { return std::to_string(count) + " not yet saved"; }

// An active filter takes precedence over suggestions, because contacts may exist that the filter
// hides.
CrmEmptyTexts crmEmptyTexts(bool filtered, bool hasSuggestions) {
  if (filtered) return {"No contacts match your filters", ""};
  return {"No contacts yet",
          hasSuggestions ? "Add a contact or promote a project person below." : "Add a contact to get started."};
}

// The trimmed view refers to the caller's text, so it is copied into a string of its own before
// returning.
std::optional<std::string> crmTrimmedOrNone(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const std::string_view trimmed = trimText(*text);
  return trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
}

// Gives an empty text when the time has no local fields. Month and day are padded to two digits,
// the year to four, so texts of four-digit years sort by date.
std::string crmDateText(const DateTime& value) {
  const auto fields = localDateTimeFields(value);
  if (!fields) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", fields->year, fields->month, fields->day);
  return text;
}

// Missing parts simply drop out. A license with no name, ending on 7 March 2025 and with one
// certification, reads "License: valid until 2025-03-07 · 1 certification".
std::string crmLicenseSummary(const ContactLicense& license) {
  std::vector<std::string> parts;
  if (!isBlank(license.legalName)) parts.push_back(trimmed(*license.legalName));
  if (license.endDate) parts.push_back("valid until " + crmDateText(*license.endDate));
  if (!license.certifications.empty()) parts.push_back(certificationCount(license.certifications.size()));
  return summary("License", std::move(parts));
}

std::string crmInsuranceSummary(const ContactInsurance& insurance) {
  std::vector<std::string> parts;
  if (!isBlank(insurance.category)) parts.push_back(trimmed(*insurance.category));
  if (insurance.endDate) parts.push_back("valid until " + crmDateText(*insurance.endDate));
  if (!insurance.certifications.empty()) parts.push_back(certificationCount(insurance.certifications.size()));
  return summary("Insurance", std::move(parts));
}

// Blank scope entries are dropped before the test for "all categories", so a scope of only blanks
// reads like an empty one. Rank 2 with scope " roofing " and "tiling" gives "Preferred supplier #2
// for roofing, tiling". The fallback rank 0 is not reached from crmInspectorRows, which asks for
// this text only when a rank is set.
std::string crmSupplierPreferenceSummary(const Contact& contact) {
  std::vector<std::string> scope;
  for (const auto& entry : contact.supplierPreferenceScope) {
    if (!trimText(entry).empty()) scope.push_back(trimmed(entry));
  }
  std::string text = "Preferred supplier #" + std::to_string(contact.supplierPreferenceRank.value_or(0)) + " for " +
                     (scope.empty() ? std::string("all categories") : joined(scope, ", "));
  if (!isBlank(contact.supplierPreferenceNote)) text += " — " + trimmed(*contact.supplierPreferenceNote);
  return text;
}

// The order of the checks is the order of the rows. Blank texts produce no row, while an insurance
// or license record produces one whenever it exists, even if the row then holds only its title.
// E-mail, phone, title and source are shown as stored; the other free texts are trimmed.
std::vector<CrmDetailRow> crmInspectorRows(const Contact& contact) {
  std::vector<CrmDetailRow> rows;
  const auto add = [&rows](const char* icon, std::string text) { rows.push_back({icon, std::move(text)}); };
  if (!isBlank(contact.email)) add("mail", *contact.email);
  if (!isBlank(contact.phone)) add("phone", *contact.phone);
  if (!isBlank(contact.title)) add("work", *contact.title);
  if (contact.category) add("label", "Category: " + std::string(crmCategoryLabel(*contact.category)));
  if (contact.supplierPreferenceRank) add("star", crmSupplierPreferenceSummary(contact));
  if (!isBlank(contact.legalName)) add("account_balance", "Legal name: " + trimmed(*contact.legalName));
  if (!isBlank(contact.taxNumber)) {
    // "Tax" stands in only when no tax name is set, giving "Tax number: ...".
    add("receipt", contact.taxName.value_or("Tax") + " number: " + trimmed(*contact.taxNumber));
  }
  if (!isBlank(contact.account)) add("account_balance", "Bank account: " + trimmed(*contact.account));
  if (!isBlank(contact.paymentPeriod)) add("schedule", "Payment period: " + trimmed(*contact.paymentPeriod));
  if (!isBlank(contact.areaOfService)) add("map", "Area of service: " + trimmed(*contact.areaOfService));
  if (contact.insurance) add("shield", crmInsuranceSummary(*contact.insurance));
  if (contact.license) add("badge", crmLicenseSummary(*contact.license));
  if (!isBlank(contact.source)) add("input", "Source: " + *contact.source);
  if (contact.nextFollowUpAt) add("event", "Next follow-up: " + crmDateText(*contact.nextFollowUpAt));
  return rows;
}

}  // namespace tessarel
