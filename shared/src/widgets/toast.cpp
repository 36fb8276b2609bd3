/*
 * Puts short messages on screen and takes them off again after a set time or a click. showToast
 * looks upwards from the context widget: below a toast host the message joins that host's list,
 * inside a revealer that slides it in and out; elsewhere it becomes a bar at the bottom of the
 * nearest overlay. Both ways use the same Toast widget, which runs the timer and then calls the
 * close callback it was given, so the two differ in how a toast leaves. ToastPlace holds the
 * overlay weakly and goes through showToast as well.
 */
#include "shared/src/widgets/toast.h"

#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/revealer.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "shared/src/logging/user_notification_logger.h"
#include "shared/src/widgets/box_children.h"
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

// WCAG relative luminance of an sRGB colour.
double luminance(Color color) {
  // Undoes the sRGB curve for one channel: 10 / 255 = 0.0392 falls on the straight part, 11 / 255
  // = 0.0431 on the power part.
  auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) + 0.0722 * linear(color.blue());
}

// Black or white, whichever contrasts more with `background`.
Color readableOn(Color background) {
  const double light = luminance(background);
  // Compares the contrast ratios, black on the left and white on the right. A luminance of 0.5
  // gives 11 against 1.9 and takes the dark text; 0.1 gives 3 against 7 and takes white.
  return (light + 0.05) / 0.05 > 1.05 / (light + 0.05) ? Color{0xFF1A1A1A} : kWhite;
}

// Above the screen's sheet, for this toast's own widgets only.
Glib::RefPtr<Gtk::CssProvider> flatStyle(Color fill) {
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(".toast { background-color: " + fill.css() +
                           "; background-image: none; border: none; box-shadow: none; border-radius: 8px; "
                           "padding: 12px 16px; } label, image { color: " +
                           readableOn(fill).css() + "; }");
  return provider;
}

// A message with its optional icon and button, which are always members but are packed only when
// asked for. The countdown starts at construction, not when the toast is first drawn.
class Toast : public Gtk::Box {
 public:
  // `close` takes the toast off the screen; it runs on a later turn of the loop, once.
  Toast(const std::string& message, const ToastOptions& options, std::function<void(Toast&)> close)
      : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12), text_(message), close_(std::move(close)) {
    set_name(options.name);
    get_style_context()->add_class("toast");
    get_style_context()->add_class(severityClass(options.severity));
    if (options.icon) {
      icon_.set_from_icon_name(*options.icon, Gtk::ICON_SIZE_LARGE_TOOLBAR);
      icon_.set_name(options.name + "_icon");
      icon_.set_valign(Gtk::ALIGN_CENTER);
      pack_start(icon_, Gtk::PACK_SHRINK);
    }
    text_.set_name(options.name + "_text");
    text_.set_line_wrap(true);
    // The width comes from the place the toast is shown in; the text wraps inside it.
    text_.set_max_width_chars(1);
    text_.set_xalign(0);
    pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
    if (options.actionLabel) {
      dismiss_.set_label(*options.actionLabel);
      dismiss_.set_name(options.name + "_dismiss");
      dismiss_.set_relief(Gtk::RELIEF_NONE);
      dismiss_.signal_clicked().connect([this] { dismissLater(); });
      pack_end(dismiss_, Gtk::PACK_SHRINK);
    }
    if (options.flatColor) {
      const auto style = flatStyle(*options.flatColor);
      // A provider added to a style context styles that widget alone, not its children, so it is
      // added to each widget in turn.
      for (Gtk::Widget* widget : std::initializer_list<Gtk::Widget*>{this, &icon_, &text_, &dismiss_}) {
        widget->get_style_context()->add_provider(style, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
      }
    }
    hideTimer_ = platform::Clock::current().timer(options.duration, [this] { dismissLater(); });
  }

 private:
  // Taking the toast away from inside its own click or timer callback would destroy it mid-call.
  void dismissLater() {
    // The timer and the button both end here, and a second click can come before the queued turn;
    // the first one wins.
    if (closing_) return;
    closing_ = true;
    hideTimer_.cancel();
    platform::runLater(scope_, [this] { close_(*this); });
  }

  Gtk::Image icon_;
  Gtk::Label text_;
  Gtk::Button dismiss_;
  std::function<void(Toast&)> close_;
  bool closing_ = false;
  platform::Timer hideTimer_;
  // Work queued on the loop by the toast ends with it.
  platform::CancellationScope scope_;
};

// One toast of a host's list: slides in when shown and out before it leaves the list.
class HostedToast : public Gtk::Revealer {
 public:
  explicit HostedToast(std::chrono::milliseconds animation) : animation_(animation) {
    set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_DOWN);
    set_transition_duration(static_cast<guint>(animation.count()));
  }

  // True from the start of the slide out, while the toast is still a child of the list, so that
  // the host can leave it out of its count.
  [[nodiscard]] bool leaving() const { return leaving_; }

  // The slide out, then the list lets go of it.
  void leave() {
    // Both the toast's own close and a full host call this; a second pass would restart the timer
    // and put the removal off.
    if (leaving_) return;
    leaving_ = true;
    set_reveal_child(false);
    exitTimer_ = platform::Clock::current().timer(animation_, [this] {
      // Removal can destroy this widget together with the timer whose callback is running, so it
      // waits for another turn. The parent is looked up then, and none means nothing is left to
      // do.
      platform::runLater(scope_, [this] {
        if (auto* list = dynamic_cast<Gtk::Container*>(get_parent())) discardChild(*list, *this);
      });
    });
  }

 private:
  std::chrono::milliseconds animation_;
  bool leaving_ = false;
  platform::Timer exitTimer_;
  platform::CancellationScope scope_;
};

class ToastHost : public Gtk::Box {
 public:
  explicit ToastHost(const ToastHostOptions& options)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, options.spacing), options_(options) {
    set_name("toast_host");
    set_halign(Gtk::ALIGN_END);
    set_valign(Gtk::ALIGN_START);
    set_margin_top(options.spacing);
    set_margin_end(options.spacing);
    set_size_request(options.width, -1);
    // Keeps the empty list hidden when the window calls show_all(); add() and on_remove() do the
    // showing and hiding.
    set_no_show_all(true);
  }

  void add(const std::string& message, const ToastOptions& options) {
    auto* hosted = Gtk::manage(new HostedToast(options_.animation));
    hosted->add(*Gtk::manage(new Toast(message, options, [](Toast& toast) {
      if (auto* owner = dynamic_cast<HostedToast*>(toast.get_parent())) owner->leave();
    })));
    pack_start(*hosted, Gtk::PACK_SHRINK);
    hosted->show_all();
    show();
    // Comes after showing, because a revealer that is not yet mapped jumps to its end state
    // without sliding.
    hosted->set_reveal_child(true);
    std::vector<HostedToast*> staying;
    for (Gtk::Widget* child : get_children()) {
      auto* toast = dynamic_cast<HostedToast*>(child);
      if (toast && !toast->leaving()) staying.push_back(toast);
    }
    // Children come oldest first. With maxVisible 5 and 7 staying, indexes 0 and 1 leave; adding
    // on the left avoids an unsigned subtraction that would wrap when there are fewer toasts than
    // the limit.
    for (std::size_t i = 0; i + options_.maxVisible < staying.size(); ++i) staying[i]->leave();
  }

  void on_remove(Gtk::Widget* child) override {
    // The base class goes first, so that the child is no longer counted below.
    Gtk::Box::on_remove(child);
    if (get_children().empty()) hide();
  }

 private:
  ToastHostOptions options_;
};

constexpr const char* kHostKey = "tessarel-toast-host";

ToastHost* hostAbove(Gtk::Widget& context) {
  for (Gtk::Widget* at = &context; at; at = at->get_parent()) {
    // Starts at the context itself, and the innermost host wins. The pointer was stored as a
    // ToastHost* and must be cast back to exactly that type.
    if (auto* host = static_cast<ToastHost*>(g_object_get_data(G_OBJECT(at->gobj()), kHostKey))) return host;
  }
  return nullptr;
}

}  // namespace

void installToastHost(Gtk::Overlay& overlay, ToastHostOptions options) {
  auto* host = Gtk::manage(new ToastHost(options));
  overlay.add_overlay(*host);
  GObject* owner = G_OBJECT(overlay.gobj());
  g_object_set_data(owner, kHostKey, host);
  // The overlay carries a bare pointer, so it is cleared when the host is destroyed; hostAbove
  // then finds nothing instead of a dead widget.
  g_signal_connect(host->gobj(), "destroy", G_CALLBACK(+[](GtkWidget*, gpointer overlay) {
                     g_object_set_data(G_OBJECT(overlay), kHostKey, nullptr);
                   }),
                   owner);
}

bool showToast(Gtk::Widget& context, const std::string& message, ToastOptions options) {
  if (ToastHost* host = options.joinToastHost ? hostAbove(context) : nullptr) {
    if (options.source) UserNotificationLogger::log(message, options.severity, *options.source);
    // Above dialogs opened since: a toast is never hidden behind a barrier.
    if (auto* overlay = dynamic_cast<Gtk::Overlay*>(host->get_parent())) overlay->reorder_overlay(*host, -1);
    host->add(message, options);
    return true;
  }
  Gtk::Overlay* overlay = detail::nearestOverlay(context);
  if (!overlay) return false;
  // Only an earlier toast goes: a host's own widget of the same name stays where it is.
  for (Gtk::Widget* child : overlay->get_children()) {
    // get_children() returns a copy, so removing a child does not disturb the loop.
    if (child->get_name() == options.name && dynamic_cast<Toast*>(child)) discardChild(*overlay, *child);
  }
  if (options.source) UserNotificationLogger::log(message, options.severity, *options.source);
  auto* toast = Gtk::manage(new Toast(message, options, [](Toast& shown) {
    if (auto* parent = dynamic_cast<Gtk::Container*>(shown.get_parent())) discardChild(*parent, shown);
  }));
  toast->set_valign(Gtk::ALIGN_END);
  toast->set_halign(Gtk::ALIGN_FILL);
  toast->set_margin_start(16);
  toast->set_margin_end(16);
  toast->set_margin_bottom(16);
  overlay->add_overlay(*toast);
  toast->show_all();
  return true;
}

// GObject keeps the address of a GWeakRef, so it must not be copied or moved. Copies of a
// ToastPlace share this one through the shared_ptr instead.
struct ToastPlace::Anchor {
  GWeakRef place;
  Anchor() { g_weak_ref_init(&place, nullptr); }
  ~Anchor() { g_weak_ref_clear(&place); }
  Anchor(const Anchor&) = delete;
  Anchor& operator=(const Anchor&) = delete;
};

ToastPlace::ToastPlace(Gtk::Widget& context) : anchor_(std::make_shared<Anchor>()) {
  Gtk::Widget* place = nullptr;
  // The host's parent is the overlay that carries it, so a later hostAbove from there finds the
  // host at its first step. With no place at all the reference stays null.
  if (ToastHost* host = hostAbove(context)) place = host->get_parent();
  if (!place) place = detail::nearestOverlay(context);
  if (place) g_weak_ref_set(&anchor_->place, place->gobj());
}

bool ToastPlace::show(const std::string& message, ToastOptions options) const {
  if (!anchor_) return false;
  // Returns a strong reference or null. It keeps the overlay alive during showToast and is given
  // back by the unref below.
  auto* place = static_cast<GtkWidget*>(g_weak_ref_get(&anchor_->place));
  if (!place) return false;
  bool shown = false;
  // A widget being destroyed can still be referenced, but must not take new children.
  if (gtk_widget_in_destruction(place) == FALSE) shown = showToast(*Glib::wrap(place), message, std::move(options));
  g_object_unref(place);
  return shown;
}

}  // namespace tessarel
