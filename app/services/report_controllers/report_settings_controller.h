#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/logging/log_level.h"
#include "shared/src/models/report_template.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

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

// What the settings tab holds beside the report; lost when the tab goes.
struct ReportSettingsState {
  // None: no logo change; "": remove the logo; else the brand logo to use.
  std::optional<std::string> stagedLogoId;
  std::shared_ptr<const ReportTemplate> stagedTemplate;
  bool applying = false;
  bool assessmentBusy = false;
  // Trimmed.
  std::string assessmentQuery;
};

// The settings tab's staging, apply and assessment link without a window: the tab draws the state and the toasts.
// The server is updated before the agent is asked, so both see the new style and logo. Work it starts dies with it:
// after it went nothing more is shown. Main loop only; `container` outlives the controller.
class ReportSettingsController {
 public:
  using ToastSink = std::function<void(UserNotificationSeverity severity, const std::string& text)>;

  ReportSettingsController(platform::ProviderContainer& container, std::shared_ptr<const Report> report,
                           std::function<void()> onOpenMobileChat = {});
  ReportSettingsController(const ReportSettingsController&) = delete;
  ReportSettingsController& operator=(const ReportSettingsController&) = delete;

  [[nodiscard]] const ReportSettingsState& state() const { return state_; }
  [[nodiscard]] const std::shared_ptr<const Report>& report() const { return report_; }
  void setOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }
  void setToastSink(ToastSink sink) { toast_ = std::move(sink); }
  // The workspace's reloaded record; the staged values stay.
  void setReport(std::shared_ptr<const Report> report);

  [[nodiscard]] bool isHtml() const;
  [[nodiscard]] std::optional<std::string> effectiveStyle() const;
  [[nodiscard]] std::string effectiveLogoId() const;
  [[nodiscard]] std::string currentLogoId() const;
  [[nodiscard]] bool hasPendingChanges() const;
  // The apply bar's line: the template part and the logo part, joined by "  ·  ".
  [[nodiscard]] std::string pendingSummary() const;
  // The report's agent session ("report:<id>") streams; only HTML reports wait for it.
  [[nodiscard]] bool isAgentBusy() const;
  [[nodiscard]] bool canApply() const;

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
  void changed();
  void showToast(UserNotificationSeverity severity, const std::string& text);

  platform::ProviderContainer& container_;
  std::shared_ptr<const Report> report_;
  std::function<void()> onOpenMobileChat_;
  ReportSettingsState state_;
  std::function<void()> onChanged_;
  ToastSink toast_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
