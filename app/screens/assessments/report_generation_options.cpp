#include "app/screens/assessments/report_generation_options.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "app/screens/assessments/reports/report_presentation_rules.h"
#include "app/services/api/report_template.h"
#include "app/services/api/reports_api.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/user.h"

namespace tessarel {
namespace {

template <class T>
std::optional<T> firstOf(const std::optional<T>& a, const std::optional<T>& b, const std::optional<T>& c) {
  if (a) return a;
  if (b) return b;
  return c;
}

std::string groupHeader(const std::string& source) {
  if (source == "system") return "System";
  if (source == "company") return "Company";
  if (source == "user") return "Personal";
  return source;
}

// The naming sentence's example title: the kind of work, an em dash and the place.
constexpr const char* kExampleTitle = "'Roof Replacement — 14 Harbour Street'";

}  // namespace

std::string ReportGenerationOptions::toPrompt(const std::string& assessmentUid, const std::string& reportUid) const {
  const std::string report = "`" + reportUid + "`";
  const std::string assessment = "Assessment UID: `" + assessmentUid + "`.";
  const std::string title = std::string("a concise descriptive title for this specific report — the work and its "
                                        "subject, not the word \"Report\" alone and not a copy of the assessment name "
                                        "(e.g. ") +
                            kExampleTitle + ")";
  const std::string schedule = "`embed_report_schedule` with `report_uid` set to " + report + " and `depth` set to `all`";
  if (!reportTemplate) {
    return "Generate the assessment report by updating the existing HTML draft with report UID " + report + ".\n" +
           "Call `get_report` first and verify its `content_format` is `HTML`. Then call `update_report` with "
           "`report_uid` set to " +
           report +
           ", `content_format` set to `HTML`, and the complete well-formed HTML fragment in `report_content`.\n" +
           "Set `name` in that same `update_report` call to " + title +
           ". The draft has no name yet, so without it the report shows the assessment's own name.\n" +
           "Never call `create_report`, never create another report, and never send Markdown `sections`, "
           "`rendered_markdown`, `report_style`, or `render_template` fields.\n" +
           assessment + "\n\n" +
           "Place exactly one `{{LINE_ITEMS}}` marker where the structured assessment schedule belongs in "
           "`report_content`, then call " +
           schedule +
           ". The schedule display policy is already persisted on the draft; do not change it, and omit `hide_items` "
           "from `update_report`.";
  }
  const std::string label = reportTemplate->title.empty() ? reportTemplate->name : reportTemplate->title;
  return "Generate the assessment report by editing the existing HTML draft with report UID " + report + ".\n" +
         "The draft is an exact clone of saved report template `" + reportTemplate->id + "` (" + label +
         "). Call `get_report_template` with that template id to read its sections and style guide, then call "
         "`read_report` for the cloned HTML.\n\n" +
         "Preserve the template's stylesheet, page wrappers, hierarchy, geometry, `brand-logo:` image references, "
         "fixed terms and disclosure blocks, and source-snippet elements. Replace only neutral sample evidence with "
         "current assessment evidence using the smallest atomic `edit_report` operations. Never call `create_report`, "
         "and never replace the complete body through `update_report.report_content`.\n" +
         assessment + "\n\n" +
         "The draft has no name yet, so it currently shows the assessment's own name. Name it: call `update_report` "
         "with `report_uid` set to " +
         report + " and only the `name` field set to " + title +
         ". Send `name` on its own; do not send `report_content` in that call.\n\n" +
         "Replace the existing `data-template-slot=\"schedule\"` sample with the assessment schedule by calling " +
         schedule +
         ". The schedule display policy is already persisted on the draft; do not change it. Re-read the completed "
         "report and verify no neutral sample values remain while the template presentation, logo reference, terms, "
         "and disclosures remain intact.";
}

ReportLineItemDisplayOptions reportOptionsDefaultsWithTax(const Assessment* assessment, const User* company,
                                                          const User* user) {
  const std::optional<double> none;
  const std::optional<double> rate =
      firstOf(assessment ? assessment->taxRate : none, company ? company->taxRate : none, user ? user->taxRate : none);
  const std::optional<std::string> noName;
  const std::optional<std::string> name = firstOf(assessment ? assessment->taxName : noName,
                                                  company ? company->taxName : noName, user ? user->taxName : noName);
  return ReportLineItemDisplayOptions().copyWith(
      {.includeTotalWithTax = rate.has_value(), .taxName = name, .taxRate = rate});
}

std::vector<ReportStyleMenuEntry> groupReportStyles(const std::vector<std::shared_ptr<ReportStyle>>& styles) {
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::shared_ptr<ReportStyle>>> groups;
  for (const std::shared_ptr<ReportStyle>& style : styles) {
    if (!style) continue;
    const std::string key = style->source.empty() ? "system" : style->source;
    if (!groups.contains(key)) order.push_back(key);
    groups[key].push_back(style);
  }
  constexpr std::array<const char*, 3> kFirst = {"system", "company", "user"};
  std::vector<std::string> sorted;
  for (const char* key : kFirst) {
    if (groups.contains(key)) sorted.emplace_back(key);
  }
  for (const std::string& key : order) {
    if (std::find(kFirst.begin(), kFirst.end(), key) == kFirst.end()) sorted.push_back(key);
  }
  std::vector<ReportStyleMenuEntry> entries;
  for (const std::string& key : sorted) {
    if (sorted.size() > 1) entries.push_back({groupHeader(key), nullptr});
    for (const std::shared_ptr<ReportStyle>& style : groups[key]) {
      entries.push_back({style->title.empty() ? style->name : style->title, style});
    }
  }
  return entries;
}

ReportGenerationOptionsState::ReportGenerationOptionsState(std::shared_ptr<Assessment> assessment,
                                                           std::vector<std::shared_ptr<ReportStyle>> styles,
                                                           const User* company, const User* user)
    : assessment_(std::move(assessment)),
      styles_(std::move(styles)),
      lineItemOptions_(reportOptionsDefaultsWithTax(assessment_.get(), company, user)) {
  std::erase(styles_, nullptr);
  if (!styles_.empty()) {
    selectedStyle_ = styles_.front();
    constrain();
  }
}

bool ReportGenerationOptionsState::scopeOfWorks() const {
  if (selectedTemplate_) return usesScopeOfWorksLineItems(selectedTemplate_->renderTemplate);
  return selectedStyle_ && usesScopeOfWorksLineItems(selectedStyle_->renderTemplate);
}

bool ReportGenerationOptionsState::applyLateCompanyDefaults(const User* company, const User* user) {
  if (!company || optionsEdited_) return false;
  lineItemOptions_ = reportOptionsDefaultsWithTax(assessment_.get(), company, user);
  constrain();
  return true;
}

void ReportGenerationOptionsState::chooseStyle(std::shared_ptr<ReportStyle> style) {
  if (!style) return;
  selectedStyle_ = std::move(style);
  constrain();
}

void ReportGenerationOptionsState::chooseTemplate(const std::string& id,
                                                  const std::vector<std::shared_ptr<ReportTemplate>>& templates) {
  const auto found = std::find_if(templates.begin(), templates.end(), [&](const std::shared_ptr<ReportTemplate>& t) {
    return !id.empty() && t && t->id == id;
  });
  selectedTemplate_ = found == templates.end() ? nullptr : *found;
  constrain();
}

void ReportGenerationOptionsState::changeOptions(const ReportLineItemDisplayOptions& options) {
  optionsEdited_ = true;
  lineItemOptions_ = options;
  constrain();
}

ReportGenerationOptions ReportGenerationOptionsState::generate() const {
  return {constrainReportLineItemOptions(lineItemOptions_, scopeOfWorks()),
          selectedTemplate_ ? nullptr : selectedStyle_, selectedTemplate_};
}

void ReportGenerationOptionsState::constrain() {
  lineItemOptions_ = constrainReportLineItemOptions(lineItemOptions_, scopeOfWorks());
}

}  // namespace tessarel
