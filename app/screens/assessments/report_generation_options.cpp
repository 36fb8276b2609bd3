/*
 * Holds the choices behind the report options dialog: the starting schedule with tax, the order of
 * the style menu, and the style or template in force. Changes to ReportGenerationOptionsState
 * store the new value first and then call constrain(), because scopeOfWorks() reads the stored
 * template and style to pick the rule. A template outranks the style, which stays stored beneath
 * it and counts again once the template is cleared. generate() builds the result from a
 * constrained copy and leaves the state as it was.
 */
#include "app/screens/assessments/report_generation_options.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "app/screens/assessments/reports/report_presentation_rules.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report_style.h"
#include "shared/src/models/report_template.h"
#include "shared/src/models/user.h"

namespace tessarel {
namespace {

// Argument order is priority. Presence decides, not the value: a rate of 0.0 in `a` beats 10.0 in
// `b`.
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

}  // namespace

// Each pointer may be null and then adds nothing. Rate and name are searched separately, so the
// rate can come from the company while the name comes from the assessment.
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

// The map sorts its keys, so `order` records where each source first occurred. Sources "user",
// "lab", "" and "system" give the order user, lab, system and come out as system (two styles),
// user, lab.
std::vector<ReportStyleMenuEntry> groupReportStyles(const std::vector<std::shared_ptr<ReportStyle>>& styles) {
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::shared_ptr<ReportStyle>>> groups;
  for (const std::shared_ptr<ReportStyle>& style : styles) {
    if (!style) continue;
    const std::string key = style->source.empty() ? "system" : style->source;
    // Tested before groups[key] below, which creates the key.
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
  // With null entries gone, front() is a real style and an empty list means there is nothing to
  // choose.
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

// Replaces the whole schedule, not just its tax fields, so it must not run after an edit. Choosing
// a style or template does not count as one.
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
    // An empty id matches nothing, even a template whose own id is empty.
    return !id.empty() && t && t->id == id;
  });
  selectedTemplate_ = found == templates.end() ? nullptr : *found;
  constrain();
}

void ReportGenerationOptionsState::changeOptions(const ReportLineItemDisplayOptions& options) {
  // Never reset, so one edit shuts out late company defaults for good.
  optionsEdited_ = true;
  lineItemOptions_ = options;
  constrain();
}

ReportGenerationOptions ReportGenerationOptionsState::generate() const {
  return {constrainReportLineItemOptions(lineItemOptions_, scopeOfWorks()),
          selectedTemplate_ ? nullptr : selectedStyle_, selectedTemplate_};
}

// Overwrites the options, so whatever the rule takes away is not remembered for a later style.
void ReportGenerationOptionsState::constrain() {
  lineItemOptions_ = constrainReportLineItemOptions(lineItemOptions_, scopeOfWorks());
}

}  // namespace tessarel
