/*
 * Shows and removes the module's message bars. The show functions differ only in severity,
 * duration and icon and all pass through one helper, which picks the colour and gives the bar a
 * fixed widget name. That name is the only link to hideToast, which keeps no pointer to a bar but
 * searches the nearest overlay for it.
 */
#include "hub/shared/cadix/cadix_toasts.h"

#include <gtkmm/overlay.h>

#include <optional>
#include <utility>

#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/toast.h"

namespace cadix {
namespace {

using tessarel::UserNotificationSeverity;

// The default duration and the missing icon serve the plain toasts; the timed success and the
// progress bar pass their own.
void showCadixMessageBar(Gtk::Widget& context, const std::string& message, UserNotificationSeverity severity,
                         std::chrono::milliseconds duration = std::chrono::seconds(4),
                         std::optional<std::string> icon = std::nullopt) {
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  const tessarel::AppSemanticColors palette = tessarel::semanticColors(theme);
  // Error is the starting colour and has no line of its own below, so a severity that matches none
  // of the three tests is shown in the error colour.
  tessarel::Color background = theme.colorScheme.error;
  if (severity == UserNotificationSeverity::info) background = palette.info;
  if (severity == UserNotificationSeverity::success) background = palette.emerald;
  if (severity == UserNotificationSeverity::warning) background = palette.warning;
  // The name must stay equal to the one hideToast compares with, or bars could no longer be taken
  // away early.
  tessarel::showToast(context, message,
                      tessarel::ToastOptions{.severity = severity,
                                             .duration = duration,
                                             .name = "cadix_toast",
                                             .source = std::string("cadix.toast"),
                                             .flatColor = background,
                                             .icon = std::move(icon),
                                             .joinToastHost = false});
}

}  // namespace

void showInfoToast(Gtk::Widget& context, const std::string& message) {
  showCadixMessageBar(context, message, UserNotificationSeverity::info);
}

void showSuccessToast(Gtk::Widget& context, const std::string& message) {
  showCadixMessageBar(context, message, UserNotificationSeverity::success);
}

void showSuccessToast(Gtk::Widget& context, const std::string& message, std::chrono::milliseconds duration) {
  showCadixMessageBar(context, message, UserNotificationSeverity::success, duration);
}

void showWarningToast(Gtk::Widget& context, const std::string& message) {
  showCadixMessageBar(context, message, UserNotificationSeverity::warning);
}

void showErrorToast(Gtk::Widget& context, const std::string& message) {
  showCadixMessageBar(context, message, UserNotificationSeverity::error);
}

// Uses the info severity, so only the icon and the duration set it apart from an info toast.
void showProgressToast(Gtk::Widget& context, const std::string& message, std::chrono::milliseconds duration) {
  showCadixMessageBar(context, message, UserNotificationSeverity::info, duration,
                      std::string("content-loading-symbolic"));
}

void hideToast(Gtk::Widget& context) {
  Gtk::Overlay* overlay = tessarel::detail::nearestOverlay(context);
  if (!overlay) return;
  // get_children returns a separate vector, so discarding a child does not disturb the loop. It
  // runs to the end and removes each bar with that name, not just the first.
  for (Gtk::Widget* child : overlay->get_children()) {
    if (child->get_name() == "cadix_toast") tessarel::discardChild(*overlay, *child);
  }
}

// The namespace qualifier is needed: without it the call would find this function again and
// recurse without end.
bool isMobile(const Gtk::Widget& context) { return tessarel::isMobile(context); }

}  // namespace cadix
