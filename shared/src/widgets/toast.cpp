#include "shared/src/widgets/toast.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/main_loop.h"
#include "shared/src/logging/user_notification_logger.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {
namespace {

const char* severityClass(UserNotificationSeverity severity) {
  switch (severity) {
    case UserNotificationSeverity::info:
      return "info";
    case UserNotificationSeverity::success:
      return "success";
    case UserNotificationSeverity::warning:
      return "warning";
    case UserNotificationSeverity::error:
      return "error";
  }
  return "info";
}

class Toast : public Gtk::Box {
 public:
  Toast(const std::string& message, const ToastOptions& options)
      : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), text_(message) {
    set_name(options.name);
    get_style_context()->add_class("toast");
    get_style_context()->add_class(severityClass(options.severity));
    text_.set_name(options.name + "_text");
    text_.set_line_wrap(true);
    text_.set_xalign(0);
    pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
    if (options.actionLabel) {
      dismiss_.set_label(*options.actionLabel);
      dismiss_.set_name(options.name + "_dismiss");
      dismiss_.set_relief(Gtk::RELIEF_NONE);
      dismiss_.signal_clicked().connect([this] { dismissLater(); });
      pack_end(dismiss_, Gtk::PACK_SHRINK);
    }
    set_valign(Gtk::ALIGN_END);
    set_halign(Gtk::ALIGN_FILL);
    set_margin_start(16);
    set_margin_end(16);
    set_margin_bottom(16);
    hideTimer_ = platform::Clock::current().timer(options.duration, [this] { dismissLater(); });
  }

 private:
  // Removing the toast from inside its own click or timer callback would destroy it mid-call.
  void dismissLater() {
    hideTimer_.cancel();
    platform::postToMainLoop([gone = scope_.token(), this] {
      if (gone.isCancelled()) return;
      if (auto* parent = dynamic_cast<Gtk::Container*>(get_parent())) parent->remove(*this);
    });
  }

  Gtk::Label text_;
  Gtk::Button dismiss_;
  platform::Timer hideTimer_;
  // Work queued on the loop by the toast ends with it.
  platform::CancellationScope scope_;
};

}  // namespace

bool showToast(Gtk::Widget& context, const std::string& message, ToastOptions options) {
  Gtk::Overlay* overlay = detail::nearestOverlay(context);
  if (!overlay) return false;
  for (Gtk::Widget* child : overlay->get_children()) {
    if (child->get_name() == options.name) static_cast<Gtk::Container*>(overlay)->remove(*child);
  }
  if (options.source) UserNotificationLogger::log(message, options.severity, *options.source);
  auto* toast = Gtk::manage(new Toast(message, options));
  overlay->add_overlay(*toast);
  toast->show_all();
  return true;
}

}  // namespace tessarel
