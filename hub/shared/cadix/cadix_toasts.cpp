#include "hub/shared/cadix/cadix_toasts.h"

#include "app/widgets/context_extensions.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/toast.h"

namespace cadix {
namespace {

using tessarel::UserNotificationSeverity;

void showCadixMessageBar(Gtk::Widget& context, const std::string& message, UserNotificationSeverity severity) {
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  const tessarel::AppSemanticColors palette = tessarel::semanticColors(theme);
  tessarel::Color background = theme.colorScheme.error;
  if (severity == UserNotificationSeverity::info) background = palette.info;
  if (severity == UserNotificationSeverity::success) background = palette.emerald;
  if (severity == UserNotificationSeverity::warning) background = palette.warning;
  tessarel::showToast(context, message,
                      tessarel::ToastOptions{.severity = severity,
                                             .name = "cadix_toast",
                                             .source = std::string("cadix.toast"),
                                             .flatColor = background,
                                             .joinToastHost = false});
}

}  // namespace

void showInfoToast(Gtk::Widget& context, const std::string& message) {
  showCadixMessageBar(context, message, UserNotificationSeverity::info);
}

void showSuccessToast(Gtk::Widget& context, const std::string& message) {
  showCadixMessageBar(context, message, UserNotificationSeverity::success);
}

void showWarningToast(Gtk::Widget& context, const std::string& message) {
  showCadixMessageBar(context, message, UserNotificationSeverity::warning);
}

void showErrorToast(Gtk::Widget& context, const std::string& message) {
  showCadixMessageBar(context, message, UserNotificationSeverity::error);
}

bool isMobile(const Gtk::Widget& context) { return tessarel::isMobile(context); }

}  // namespace cadix
