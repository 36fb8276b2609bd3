#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/logging/log_level.h"
#include "shared/src/logging/screen_notice.h"
#include "shared/src/models/report_template.h"

namespace tessarel {

class Assessment;
class Report;

inline constexpr const char* kReportSettingsApplyFailedLog = "ReportSettingsTab: apply appearance error: ";
inline constexpr const char* kReportSettingsAttachFailedLog = "ReportSettingsTab: attach assessment error: ";
inline constexpr const char* kReportSettingsDetachFailedLog = "ReportSettingsTab: detach assessment error: ";
inline constexpr const char* kReportSettingsReloadFailedLog = "ReportSettingsTab: reload reports failed: ";

// The template's title, or its name when the title is empty.
[[nodiscard]] std::string reportTemplateLabel(const ReportTemplate& reportTemplate);
// The report's non-blank text values (trimmed), then the template's non-blank texts under keys the report lacks;
// none when the template adds no key, so that no metadata is sent.
[[nodiscard]] std::optional<Json> mergedTemplateMetadata(const Report& report, const ReportTemplate& reportTemplate);

// One caption and its templates, in the order the pickers show them.
struct ReportTemplateGroup {
  std::string scope;
  std::vector<std::shared_ptr<ReportTemplate>> templates;
};
// By scope (empty counts as "system"): "system", "company", "user" when present, then the others by first
// appearance; the input order stays within a group.
[[nodiscard]] std::vector<ReportTemplateGroup> groupTemplatesBySource(
    const std::vector<std::shared_ptr<ReportTemplate>>& templates);
// "System", "Company", "Personal", "Other" for the empty scope, else the scope with its first letter upper-cased.
[[nodiscard]] std::string reportTemplateSourceLabel(const std::string& scope);
// "#rgb", "#rrggbb" or "#aarrggbb" (trimmed) as 0xAARRGGBB; none for anything else.
[[nodiscard]] std::optional<std::uint32_t> parseCssColor(const std::string& text);
// The primary, secondary and accent colours of a render theme's JSON text, each defaulting on its own.
[[nodiscard]] std::vector<std::uint32_t> parseSwatchColors(const std::string& renderTheme);
// The assessments a report may be attached to: all but its own, and when the trimmed query is not empty those whose
// name holds it in any case.
[[nodiscard]] std::vector<std::shared_ptr<Assessment>> attachableAssessments(
    const std::vector<std::shared_ptr<Assessment>>& all, const Report& report, const std::string& query);
// `Remove the link to "<name>"? The report will become standalone.`, "assessment" without a name.
[[nodiscard]] std::string detachAssessmentQuestion(const Report& report);
[[nodiscard]] bool isReportAttached(const Report& report);

// What the settings tab holds beside the report; lost when no tab of the report is shown any more.
struct ReportSettingsState {
  // None: no logo change; "": remove the logo; else the brand logo to use.
  std::optional<std::string> stagedLogoId;
  std::shared_ptr<const ReportTemplate> stagedTemplate;
  bool applying = false;
  bool assessmentBusy = false;
  // Trimmed.
  std::string assessmentQuery;
};

// The settings tab's staging, apply and assessment link without a window: the tab draws the state, the toasts wait
// as its notices. The server is updated before the agent is asked, so both see the new style and logo. One per report
// id in the provider container (reportSettingsControllerProvider), so a tab built again finds what was staged and a
// change that runs; a change that runs keeps it until it ends. Main loop only.
class ReportSettingsController final : public platform::ControllerNotifier {
 public:
  explicit ReportSettingsController(std::string reportId);

  [[nodiscard]] const ReportSettingsState& state() const { return state_; }
  [[nodiscard]] const std::string& reportId() const { return reportId_; }
  [[nodiscard]] const std::shared_ptr<const Report>& report() const { return report_; }
  // The outcomes of its work not yet shown; the view bound takes them when it shows, each once.
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }
  // How many times an apply asked for the assistant's conversation to show; the workspace on a phone follows it.
  [[nodiscard]] int chatReveals() const { return chatReveals_; }
  // The workspace's record of the report, at first and after each reload; the staged values stay.
  void setReport(std::shared_ptr<const Report> report);

  [[nodiscard]] bool isHtml() const;
  [[nodiscard]] std::optional<std::string> effectiveStyle() const;
  [[nodiscard]] std::string effectiveLogoId() const;
  [[nodiscard]] std::string currentLogoId() const;
  [[nodiscard]] bool hasPendingChanges() const;
  // The apply bar's line: the template part and the logo part, joined by "  ·  ".
  [[nodiscard]] std::string pendingSummary() const;
  // The report's agent session ("report:<id>") streams; only HTML reports wait for it.
  [[nodiscard]] bool isAgentBusy();
  [[nodiscard]] bool canApply();

  // Staging the report's current style or logo again clears that part instead.
  void stageTemplate(std::shared_ptr<const ReportTemplate> reportTemplate);
  void stageLogo(std::optional<std::string> logoId);
  void discardChanges();
  void setAssessmentQuery(const std::string& query);

  // Sends the staged changes in one update, bumps the reports counter, then hands HTML body changes to the agent.
  // "Asking the assistant to update the report." or "Report appearance updated."; a failure keeps the staging and
  // shows "Failed to apply changes: <error>". Nothing while applying or while an HTML report's agent streams.
  [[nodiscard]] platform::Future<void> applyChanges();
  // Replaces the link in one call: "Assessment attached." or "Failed to attach assessment: <error>".
  [[nodiscard]] platform::Future<void> attachAssessment(std::shared_ptr<Assessment> assessment);
  // The caller has confirmed: "Assessment detached." or "Failed to detach assessment: <error>".
  [[nodiscard]] platform::Future<void> detachAssessment();

 private:
  [[nodiscard]] static platform::Future<void> runApply(ReportSettingsController* self,
                                                       platform::CancellationToken token);
  [[nodiscard]] static platform::Future<bool> delegateBodyChange(ReportSettingsController* self, std::string logoId,
                                                                 std::shared_ptr<const ReportTemplate> reportTemplate);
  [[nodiscard]] static platform::Future<void> runAssessmentChange(ReportSettingsController* self,
                                                                  std::optional<std::string> assessmentId,
                                                                  platform::CancellationToken token);
  // Leaves the toast and shows the controller again, so that the view bound takes it.
  void postNotice(UserNotificationSeverity severity, std::string text);

  std::string reportId_;
  std::shared_ptr<const Report> report_;
  ReportSettingsState state_;
  Notices<> notices_;
  int chatReveals_ = 0;
};

// "reportSettingsControllerProvider(<report id>)", disposed when no tab binds it and no change of it runs.
extern const platform::NotifierProviderFamily<ReportSettingsController, std::string> reportSettingsControllerProvider;

}  // namespace tessarel
