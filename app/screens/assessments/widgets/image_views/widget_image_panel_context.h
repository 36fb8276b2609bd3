#pragma once

#include <functional>

#include "app/services/images/image_panel_context.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// The image panel's context over one of its widgets: the installed file selection dialogs, the rapid-assessment
// limit dialog and the toasts shown from the widget, and changed images reported through `onChanged`. The widget
// detaches it when it goes; from then on it is no longer mounted and shows nothing. Main loop only.
class WidgetImagePanelContext final : public ImagePanelContext {
 public:
  explicit WidgetImagePanelContext(Gtk::Widget& widget) : widget_(&widget) {}
  void detach() { widget_ = nullptr; }

  // std::logic_error when no dialogs were installed; the picking flow logs it.
  [[nodiscard]] platform::FileSelectorClient& fileSelector() override;
  [[nodiscard]] bool mounted() const override { return widget_ != nullptr; }
  [[nodiscard]] platform::Future<void> showImageLimitDialog() override;
  void showErrorToast(const std::string& message) override;
  void showInfoToast(const std::string& message) override;
  void showSuccessToast(const std::string& message) override;
  void showWarningToast(const std::string& message) override;
  void reportChangedImages(const std::vector<std::shared_ptr<AssessmentImage>>& images) override;

  std::function<void(const std::vector<std::shared_ptr<AssessmentImage>>&)> onChanged;

 private:
  Gtk::Widget* widget_;
};

}  // namespace tessarel
