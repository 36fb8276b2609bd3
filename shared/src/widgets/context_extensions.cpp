/*
 * Maps message severities to toast styles and window widths to layout classes. The toast functions
 * all end in showKind, which turns one of four constant kinds into options for either a widget or
 * a ToastPlace. The width tests that take a widget measure its window and pass the number to the
 * tests that take a width, so the thresholds stand in the latter alone. Only MobileLayoutWatch
 * keeps state between calls.
 */
#include "shared/src/widgets/context_extensions.h"

#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <chrono>

#include "shared/src/logging/screen_notice.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {
namespace {

// A kind of toast: its flat colour and the standard icon of the kind.
struct ToastKind {
  UserNotificationSeverity severity;
  Color color;
  const char* icon;
  std::chrono::seconds duration;
};

constexpr ToastKind kInfo{UserNotificationSeverity::info, Color{0xFF47AFFF}, "dialog-information-symbolic",
                          std::chrono::seconds(4)};
constexpr ToastKind kSuccess{UserNotificationSeverity::success, Color{0xFF32BC32}, "object-select-symbolic",
                             std::chrono::seconds(4)};
constexpr ToastKind kWarning{UserNotificationSeverity::warning, Color{0xFFFFB600}, "dialog-warning-symbolic",
                             std::chrono::seconds(4)};
constexpr ToastKind kError{UserNotificationSeverity::error, Color{0xFFFF3A30}, "dialog-error-symbolic",
                           std::chrono::seconds(5)};

// Severity, colour and icon come from the same constant, so what is recorded and what is drawn
// cannot disagree.
ToastOptions optionsOf(const ToastKind& kind) {
  return {.severity = kind.severity,
          .duration = kind.duration,
          .source = "tessarel.toast",
          .flatColor = kind.color,
          .icon = kind.icon};
}

void showKind(Gtk::Widget& context, const std::string& message, const ToastKind& kind) {
  showToast(context, message, optionsOf(kind));
}

void showKind(const ToastPlace& place, const std::string& message, const ToastKind& kind) {
  place.show(message, optionsOf(kind));
}

}  // namespace

void showInfoToast(Gtk::Widget& context, const std::string& message) { showKind(context, message, kInfo); }
void showSuccessToast(Gtk::Widget& context, const std::string& message) { showKind(context, message, kSuccess); }
void showWarningToast(Gtk::Widget& context, const std::string& message) { showKind(context, message, kWarning); }
void showErrorToast(Gtk::Widget& context, const std::string& message) { showKind(context, message, kError); }

void showInfoToast(const ToastPlace& place, const std::string& message) { showKind(place, message, kInfo); }
void showSuccessToast(const ToastPlace& place, const std::string& message) { showKind(place, message, kSuccess); }
void showWarningToast(const ToastPlace& place, const std::string& message) { showKind(place, message, kWarning); }
void showErrorToast(const ToastPlace& place, const std::string& message) { showKind(place, message, kError); }

namespace {

// Info leaves the switch and shares the final return, which also catches a value outside the
// enumerators. Without a default label, a compiler can warn when a new severity has no case.
const ToastKind& kindOf(UserNotificationSeverity severity) {
  switch (severity) {
    case UserNotificationSeverity::success:
      return kSuccess;
    case UserNotificationSeverity::warning:
      return kWarning;
    case UserNotificationSeverity::error:
      return kError;
    case UserNotificationSeverity::info:
      break;
  }
  return kInfo;
}

}  // namespace

void showNoticeToast(Gtk::Widget& context, const ScreenNotice& notice) {
  showKind(context, notice.text, kindOf(notice.severity));
}
void showNoticeToast(const ToastPlace& place, const ScreenNotice& notice) {
  showKind(place, notice.text, kindOf(notice.severity));
}

bool isMobileWidth(double width) { return width < 768; }

// Each call that returns true also moves the remembered side, so asking twice with one width gives
// true, then false. From a new watch, the widths 800, 700, 500 and 768 give true, true, false and
// true.
bool MobileLayoutWatch::crossed(double width) {
  const bool narrow = isMobileWidth(width);
  // narrow_ starts out false, which looks like a wide layout; laidOut_ tells that default from a
  // real measurement, so a first width of 800 still counts.
  if (laidOut_ && narrow == narrow_) return false;
  laidOut_ = true;
  narrow_ = narrow;
  return true;
}
// The lower bound belongs to the class and the upper one to the next: 767.5 is mobile, 768 tablet,
// 1024 desktop.
bool isTabletWidth(double width) { return width >= 768 && width < 1024; }
bool isDesktopWidth(double width) { return width >= 1024; }
bool hasSidebarNavWidth(double width) { return width >= 1400; }

// For example, 767 gives 16, 1023 gives 20, and 1024 and 1400 both give 24.
double responsiveSpacingForWidth(double width) {
  if (isMobileWidth(width)) return 16;
  if (isTabletWidth(width)) return 20;
  return 24;
}

double screenWidth(const Gtk::Widget& context) {
  // For a view outside a window, get_toplevel returns its topmost ancestor or the view itself, so
  // the cast decides whether there is a window to measure. The 0 returned otherwise makes such a
  // view mobile, with a spacing of 16.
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
bool isMobileWidth(double width) { return width < 600; }
// The unqualified name finds the test of this namespace first, so the limit here is 600: a window
// 700 wide is not mobile here, though it is for the function of the same name outside.
bool isMobile(const Gtk::Widget& context) { return isMobileWidth(screenWidth(context)); }
}  // namespace ResponsiveBreakpoints

}  // namespace tessarel
