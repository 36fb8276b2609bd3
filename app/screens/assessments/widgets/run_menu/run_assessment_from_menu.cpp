/*
 * Connects an assessment run to the widget it was started from. runAssessmentFromMenu wraps the
 * widget in a reporter and passes it as a shared pointer to startAssessmentRun, so the reporter
 * can outlast the widget. Its methods consult the widget scope's token before using the widget,
 * and once that is cancelled they do nothing or answer false.
 */
#include "app/screens/assessments/widgets/run_menu/run_assessment_from_menu.h"

#include <gtkmm/widget.h>

#include <memory>
#include <utility>

#include "app/screens/assessments/widgets/run_menu/assessment_run.h"
#include "app/screens/assessments/widgets/run_menu/error_alert_dialog.h"
#include "platform/router/navigator.h"
#include "platform/state/widget_binding.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {
namespace {

// Touches `context_` only while its scope is not cancelled, which it is on the widget's "destroy".
class WidgetRunReporter final : public AssessmentRunReporter {
 public:
  explicit WidgetRunReporter(Gtk::Widget& context)
      : context_(&context), shown_(platform::widgetScope(context).token()) {}

  bool isShown() const override { return !shown_.isCancelled(); }
  // The order matters: isShown() short-circuits before context_ is dereferenced.
  bool hasNavigator() const override { return isShown() && platform::Navigator::of(*context_).isActive(); }
  void showInfoToast(const std::string& message) override {
    if (isShown()) (void)showToast(*context_, message, {.severity = UserNotificationSeverity::info});
  }
  void showErrorToast(const std::string& message) override {
    if (isShown()) (void)showToast(*context_, message, {.severity = UserNotificationSeverity::error});
  }
  platform::Future<void> showErrorDialog(std::string message) override {
    // An already completed future lets a caller that awaits the dialog carry on when there is no
    // widget to show it on.
    if (!isShown()) return platform::Future<void>::ready();
    return showErrorAlertDialog(
        *context_, {.title = "Assessment Failed", .message = std::move(message), .name = "run_error_dialog"});
  }

 private:
  // Not owned, and dangling once the widget is destroyed; a new method must test isShown() before
  // reading it.
  Gtk::Widget* context_;
  platform::CancellationToken shown_;
};

}  // namespace

platform::Future<void> runAssessmentFromMenu(platform::ProviderContainer& container, Gtk::Widget& context,
                                             std::string assessmentId, std::optional<std::string> category,
                                             std::optional<std::string> customPrompt) {
  return startAssessmentRun(container, std::make_shared<WidgetRunReporter>(context), std::move(assessmentId),
                            std::move(category), std::move(customPrompt));
}

}  // namespace tessarel
