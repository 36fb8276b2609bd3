#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/crm/contact.h"
#include "shared/src/crm/contact_funnel.h"

namespace tessarel {

class Assessment;
struct CrmContact;

// What the CRM view shows, decided without a window: its labels, filters, figures and the texts of its panels.

// The loaded data of a CRM view, as its host assembles it.
struct CrmData {
  std::vector<Contact> contacts;
  std::optional<ContactFunnel> funnel;  // none while it has never loaded
  std::vector<std::shared_ptr<Assessment>> projects;
  std::vector<std::string> ownerTags;
};

// The filters a user sets on the list; kept across new data.
struct CrmFilters {
  std::string query;
  std::optional<ContactStage> stage;
  std::optional<ContactStatus> status;
  std::set<std::string> tags;

  [[nodiscard]] bool isEmpty() const { return query.empty() && !stage && !status && tags.empty(); }
};

// The view puts the inspector beside the list from this width on.
inline constexpr int kCrmWideLayoutWidth = 980;
inline constexpr int kCrmInspectorWidth = 380;
[[nodiscard]] inline bool crmIsWideLayout(int width) { return width >= kCrmWideLayoutWidth; }

[[nodiscard]] std::string_view crmStageLabel(ContactStage stage);
[[nodiscard]] std::string_view crmStatusLabel(ContactStatus status);
[[nodiscard]] std::string_view crmCategoryLabel(ContactCategory category);

// The listed contacts, in their order: each filter that is set must hold; a tag filter wants one of the contact's
// tags exactly; the query (trimmed, lower-cased) must be in the name, e-mail, company and title joined by blanks.
// They point into `contacts`: a page can hold thousands, and a filter copies none.
[[nodiscard]] std::vector<const Contact*> crmFilteredContacts(const std::vector<Contact>& contacts,
                                                              const CrmFilters& filters);

// The thirteen standard trade tags, in the order chips offer them.
[[nodiscard]] const std::vector<std::string>& crmStandardTags();
// The filter bar's tags: the standard ones, then the owner's and the contacts' tags as stored, each once, blanks
// left out. `data` none while not loaded.
[[nodiscard]] std::vector<std::string> crmFilterBarTags(const CrmData* data);
// The tags the contact form offers besides the standard ones: the owner's and the contacts' that are not blank.
[[nodiscard]] std::set<std::string> crmKnownTags(const CrmData* data);
// Whether the tag bar shows: some loaded contact has a tag.
[[nodiscard]] bool crmAnyContactTagged(const std::vector<Contact>& contacts);

// The first loaded contact with `selectedId`, else none.
[[nodiscard]] const Contact* crmSelectedContact(const std::vector<Contact>& contacts,
                                                const std::optional<std::string>& selectedId);

// One pill of the funnel strip.
enum class CrmKpiTone : std::uint8_t { primary, stage, overdue };
struct CrmKpiFigure {
  std::string label;
  std::int64_t value = 0;
  CrmKpiTone tone = CrmKpiTone::primary;
  ContactStage stage = ContactStage::lead;  // for the stage tone
  friend bool operator==(const CrmKpiFigure&, const CrmKpiFigure&) = default;
};
// "Total", "Leads", "Qualified" (both qualified stages), "Opportunities", "Customers", then "Overdue" only above 0.
[[nodiscard]] std::vector<CrmKpiFigure> crmKpiFigures(const ContactFunnelSummary& summary);

// A contact row's second line: the title and company that are not blank, as stored, joined by " · ".
[[nodiscard]] std::string crmContactRowSubtitle(const Contact& contact);
// The suggestion row's second line: the kind's label, then " · <n> project(s)" when it has projects.
[[nodiscard]] std::string crmSuggestionSubtitle(const CrmContact& suggestion);
// "<n> not yet saved".
[[nodiscard]] std::string crmSuggestionsHeaderSubtitle(std::size_t count);

// The empty list's two texts; the second empty when filtered.
struct CrmEmptyTexts {
  std::string title;
  std::string detail;
};
[[nodiscard]] CrmEmptyTexts crmEmptyTexts(bool filtered, bool hasSuggestions);

// The date as "2025-03-07" in local time.
[[nodiscard]] std::string crmDateText(const DateTime& value);

// The text without its white space at either end; none when that leaves nothing.
[[nodiscard]] std::optional<std::string> crmTrimmedOrNone(const std::optional<std::string>& text);

// The inspector's detail rows in order, each with its symbolic icon name.
struct CrmDetailRow {
  std::string icon;
  std::string text;
  friend bool operator==(const CrmDetailRow&, const CrmDetailRow&) = default;
};
[[nodiscard]] std::vector<CrmDetailRow> crmInspectorRows(const Contact& contact);
[[nodiscard]] std::string crmLicenseSummary(const ContactLicense& license);
[[nodiscard]] std::string crmInsuranceSummary(const ContactInsurance& insurance);
[[nodiscard]] std::string crmSupplierPreferenceSummary(const Contact& contact);

}  // namespace tessarel
