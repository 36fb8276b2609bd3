#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/report_agent/assessment_report_generation.h"
#include "shared/src/models/report_line_item_display_options.h"

namespace tessarel {

class Assessment;
class User;
struct ReportStyle;
struct ReportTemplate;

// The default schedule with the first tax rate and the first tax name of the assessment, the company and the
// signed-in user, in that order; the total with tax is on exactly when a rate was found.
[[nodiscard]] ReportLineItemDisplayOptions reportOptionsDefaultsWithTax(const Assessment* assessment,
                                                                        const User* company, const User* user);

// One entry of the style drop-down: a header (not selectable) or a style.
struct ReportStyleMenuEntry {
  std::string label;
  // None for a header.
  std::shared_ptr<ReportStyle> style;

  [[nodiscard]] bool isHeader() const { return style == nullptr; }
};

// The styles grouped by source (an empty one counts as "system"): "system", "company" and "user" first, then other
// sources in the order they first occur, each keeping list order. With more than one group each opens with its
// header: "System", "Company", "Personal" or the source itself. An entry reads the title, else the name.
[[nodiscard]] std::vector<ReportStyleMenuEntry> groupReportStyles(
    const std::vector<std::shared_ptr<ReportStyle>>& styles);

// The choices of the report generation options while they are made: the schedule, the style and the template, each
// change constrained by the scope-of-works rule of the style or template in force. The company's tax defaults may
// arrive after the first state; they are dropped once the user has changed the schedule. No toolkit.
class ReportGenerationOptionsState {
 public:
  // The defaults with tax of what is known now, constrained for the first style when there is one.
  ReportGenerationOptionsState(std::shared_ptr<Assessment> assessment, std::vector<std::shared_ptr<ReportStyle>> styles,
                               const User* company, const User* user);

  [[nodiscard]] const ReportLineItemDisplayOptions& lineItemOptions() const { return lineItemOptions_; }
  [[nodiscard]] const std::shared_ptr<ReportStyle>& selectedStyle() const { return selectedStyle_; }
  [[nodiscard]] const std::shared_ptr<ReportTemplate>& selectedTemplate() const { return selectedTemplate_; }
  [[nodiscard]] const std::vector<std::shared_ptr<ReportStyle>>& styles() const { return styles_; }
  [[nodiscard]] bool optionsEdited() const { return optionsEdited_; }
  // The selected template's render template, else the selected style's, is "scope-of-works".
  [[nodiscard]] bool scopeOfWorks() const;
  // Shown with styles and no template.
  [[nodiscard]] bool showsStyleSection() const { return !styles_.empty() && !selectedTemplate_; }

  // The company's defaults with tax, unless the user changed the schedule already or none came; true when applied.
  bool applyLateCompanyDefaults(const User* company, const User* user);
  // None is ignored.
  void chooseStyle(std::shared_ptr<ReportStyle> style);
  // The first template with that id; "" (or an unknown id) clears the template.
  void chooseTemplate(const std::string& id, const std::vector<std::shared_ptr<ReportTemplate>>& templates);
  // A change in the schedule form.
  void changeOptions(const ReportLineItemDisplayOptions& options);
  // The options, constrained; with a template, no style.
  [[nodiscard]] ReportGenerationOptions generate() const;

 private:
  void constrain();

  std::shared_ptr<Assessment> assessment_;
  std::vector<std::shared_ptr<ReportStyle>> styles_;
  ReportLineItemDisplayOptions lineItemOptions_;
  std::shared_ptr<ReportStyle> selectedStyle_;
  std::shared_ptr<ReportTemplate> selectedTemplate_;
  bool optionsEdited_ = false;
};

}  // namespace tessarel
