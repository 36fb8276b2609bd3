#pragma once

#include <string>

namespace Gtk {
class Widget;
}

namespace tessarel {

class ToastPlace;
struct ScreenNotice;

// The toasts every screen shows, in the root's toast host at the top right: drawn flat in the kind's colour (info
// 0xFF47AFFF, success 0xFF32BC32, warning 0xFFFFB600, error 0xFFFF3A30) with its icon. Each records what the user was
// shown under the source "tessarel.toast" (warnings and errors only) and stays 4 seconds, an error 5. Nothing is shown
// when the view is under no overlay.
void showInfoToast(Gtk::Widget& context, const std::string& message);
void showSuccessToast(Gtk::Widget& context, const std::string& message);
void showWarningToast(Gtk::Widget& context, const std::string& message);
void showErrorToast(Gtk::Widget& context, const std::string& message);
// The same at a ToastPlace, for work that outlives the view that started it.
void showInfoToast(const ToastPlace& place, const std::string& message);
void showSuccessToast(const ToastPlace& place, const std::string& message);
void showWarningToast(const ToastPlace& place, const std::string& message);
void showErrorToast(const ToastPlace& place, const std::string& message);
// A controller's notice, as the toast of its severity.
void showNoticeToast(Gtk::Widget& context, const ScreenNotice& notice);
void showNoticeToast(const ToastPlace& place, const ScreenNotice& notice);

// The width classes of the window: every width is exactly one of mobile (below 768), tablet (768 to below 1024)
// and desktop; desktop from 1400 on also has the permanent sidebar.
[[nodiscard]] bool isMobileWidth(double width);
[[nodiscard]] bool isTabletWidth(double width);
[[nodiscard]] bool isDesktopWidth(double width);
[[nodiscard]] bool hasSidebarNavWidth(double width);
// The side of the mobile breakpoint a view was last laid out for. `crossed(width)` is true for the first width and
// whenever a width lands on the other side, so a view that swaps its layout there does so only then.
class MobileLayoutWatch {
 public:
  [[nodiscard]] bool crossed(double width);
  [[nodiscard]] bool narrow() const { return narrow_; }

 private:
  bool narrow_ = false;
  bool laidOut_ = false;
};
// The standard page spacing of a width class: 16 mobile, 20 tablet, 24 desktop.
[[nodiscard]] double responsiveSpacingForWidth(double width);

// The same tests on the logical width of the window holding `context` (never the view's own allocation); 0 while
// the view is in no window.
[[nodiscard]] double screenWidth(const Gtk::Widget& context);
[[nodiscard]] bool isMobile(const Gtk::Widget& context);
[[nodiscard]] bool isTablet(const Gtk::Widget& context);
[[nodiscard]] bool isDesktop(const Gtk::Widget& context);
[[nodiscard]] bool hasSidebarNav(const Gtk::Widget& context);
[[nodiscard]] double responsiveSpacing(const Gtk::Widget& context);

// The narrower mobile test of the screens that switch layout below 600 pixels.
namespace ResponsiveBreakpoints {
[[nodiscard]] bool isMobileWidth(double width);
[[nodiscard]] bool isMobile(const Gtk::Widget& context);
}  // namespace ResponsiveBreakpoints

}  // namespace tessarel
