/*
 * Shows toasts of four severities and answers layout questions from a window's width. The toast
 * functions differ only in the severity and duration they give showKind. The layout functions come
 * in pairs: one judges a plain number, the other first reads the width through screenWidth.
 */
#include "app/widgets/context_extensions.h"

#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <chrono>

#include "shared/src/widgets/toast.h"

namespace tessarel {
namespace {

void showKind(Gtk::Widget& context, const std::string& message, UserNotificationSeverity severity,
              std::chrono::seconds duration) {
  showToast(context, message, {.severity = severity, .duration = duration, .source = "tessarel.toast"});
}

}  // namespace

void showInfoToast(Gtk::Widget& context, const std::string& message) {
  showKind(context, message, UserNotificationSeverity::info, std::chrono::seconds(4));
}

void showSuccessToast(Gtk::Widget& context, const std::string& message) {
  showKind(context, message, UserNotificationSeverity::success, std::chrono::seconds(4));
}

void showWarningToast(Gtk::Widget& context, const std::string& message) {
  showKind(context, message, UserNotificationSeverity::warning, std::chrono::seconds(4));
}

void showErrorToast(Gtk::Widget& context, const std::string& message) {
  // Errors stay for five seconds, one longer than the other kinds.
  showKind(context, message, UserNotificationSeverity::error, std::chrono::seconds(5));
}

bool isMobileWidth(double width) { return width < 768; }
// The ranges meet without gap or overlap: 767.5 is mobile, 768 is tablet and 1024 is desktop.
bool isTabletWidth(double width) { return width >= 768 && width < 1024; }
bool isDesktopWidth(double width) { return width >= 1024; }
// A stricter test than desktop: a width of 1200 is desktop but has no sidebar navigation.
bool hasSidebarNavWidth(double width) { return width >= 1400; }

double responsiveSpacingForWidth(double width) {
  if (isMobileWidth(width)) return 16;
  if (isTabletWidth(width)) return 20;
  return 24;
}

// Gives 0 when the widget is not inside a window yet, so the callers below then see a mobile width
// and a spacing of 16. Ask again once the widget is placed.
double screenWidth(const Gtk::Widget& context) {
  const auto* window = dynamic_cast<const Gtk::Window*>(context.get_toplevel());
  if (!window) return 0;
  int width = 0;
  int height = 0;
  window->get_size(width, height);
  return width;
}

bool isMobile(const Gtk::Widget& context) { return isMobileWidth(screenWidth(context)); }
bool isTablet(const Gtk::Widget& context) { return isTabletWidth(screenWidth(context)); }
bool isDesktop(const Gtk::Widget& context) { return isDesktopWidth(screenWidth(context)); }
bool hasSidebarNav(const Gtk::Widget& context) { return hasSidebarNavWidth(screenWidth(context)); }
double responsiveSpacing(const Gtk::Widget& context) { return responsiveSpacingForWidth(screenWidth(context)); }

namespace ResponsiveBreakpoints {
// Uses a lower limit than the function of the same name outside this namespace: 700 is mobile
// there but not here. The unqualified call in isMobile below finds this one.
bool isMobileWidth(double width) { return width < 600; }
bool isMobile(const Gtk::Widget& context) { return isMobileWidth(screenWidth(context)); }
}  // namespace ResponsiveBreakpoints

}  // namespace tessarel
