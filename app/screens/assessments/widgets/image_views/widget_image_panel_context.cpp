/*
 * Forwards the image panel's requests to one widget through a raw pointer that is null after
 * detach. Toasts and change reports are then dropped and the limit dialog counts as finished,
 * while the file selector never depends on the widget.
 */
#include "app/screens/assessments/widgets/image_views/widget_image_panel_context.h"

#include <gtkmm/widget.h>

#include <stdexcept>

#include "app/widgets/basic_assessment_image_limit_dialog.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

platform::FileSelectorClient& WidgetImagePanelContext::fileSelector() {
  platform::FileSelectorClient* selector = InstalledFileSelector::get();
  if (!selector) throw std::logic_error("No file selection dialogs are installed");
  return *selector;
}

// The ready future lets a caller that awaits the dialog carry on when no widget is left to show it
// over.
platform::Future<void> WidgetImagePanelContext::showImageLimitDialog() {
  if (!widget_) return platform::Future<void>::ready();
  return showBasicAssessmentImageLimitDialog(*widget_);
}

// The tessarel:: qualifier reaches the free function; unqualified, the name would find this
// one-parameter member instead.
void WidgetImagePanelContext::showErrorToast(const std::string& message) {
  if (widget_) tessarel::showErrorToast(*widget_, message);
}

void WidgetImagePanelContext::showInfoToast(const std::string& message) {
  if (widget_) tessarel::showInfoToast(*widget_, message);
}

void WidgetImagePanelContext::showSuccessToast(const std::string& message) {
  if (widget_) tessarel::showSuccessToast(*widget_, message);
}

void WidgetImagePanelContext::showWarningToast(const std::string& message) {
  if (widget_) tessarel::showWarningToast(*widget_, message);
}

void WidgetImagePanelContext::reportChangedImages(const std::vector<std::shared_ptr<AssessmentImage>>& images) {
  // Calling an empty std::function throws, so onChanged is tested along with the widget.
  if (widget_ && onChanged) onChanged(images);
}

}  // namespace tessarel
