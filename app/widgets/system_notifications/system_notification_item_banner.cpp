/*
 * Builds a notification's bar once, from the notification and its options, with no binding that
 * would update it later. Small functions pick the accent class, the icon and the age text, and a
 * size table gives the insets; the constructor assembles a row from them. With a tap handler the
 * row goes into an event box that tells presses on the bar from presses on a message link. The
 * constructor does not show the bar, so whoever adds it must call show_all().
 */
#include "app/widgets/system_notifications/system_notification_item_banner.h"

#include <atkmm/object.h>
#include <gdk/gdkkeysyms.h>
#include <glib.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <memory>
#include <utility>

#include "app/widgets/system_notifications/system_notification_actions.h"
#include "shared/src/system_notifications/system_notification_links.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/pango_markup.h"

namespace tessarel {
namespace {

struct BarSizeStyle {
  int horizontalInset;
  int verticalInset;
  int iconSize;
  // Lowers the icon from the row's top edge; the unread dot adds 4 to the same offset.
  int iconTopOffset;
  int gap;
  const char* titleClass;
};

constexpr BarSizeStyle kSmall{12, 10, 15, 1, 10, "body-small"};
constexpr BarSizeStyle kMedium{16, 12, 18, 2, 12, "title-small"};
constexpr BarSizeStyle kLarge{24, 16, 22, 2, 12, "title-medium"};

const BarSizeStyle& styleFor(SystemNotificationBarSize size) {
  switch (size) {
    case SystemNotificationBarSize::medium:
      return kMedium;
    case SystemNotificationBarSize::large:
      return kLarge;
    default:
      return kSmall;
  }
}

}  // namespace

// Severity outranks type: a maintenance notice with severity warning gets "accent-warning", and
// "accent-maintenance" only when it is neither warning nor critical.
std::string systemNotificationAccentClass(const SystemNotification& notification) {
  if (notification.severity == SystemNotificationSeverity::warning) return "accent-warning";
  if (notification.severity == SystemNotificationSeverity::critical) return "accent-critical";
  if (notification.type == SystemNotificationType::maintenance) return "accent-maintenance";
  return "accent-primary";
}

std::string systemNotificationIconName(const SystemNotification& notification) {
  // An icon that is present but unknown ends here with "notifications"; the type is consulted only
  // when no icon was given.
  if (notification.icon) {
    switch (*notification.icon) {
      case SystemNotificationIcon::announcement:
        return "campaign";
      case SystemNotificationIcon::maintenance:
        return "engineering";
      case SystemNotificationIcon::document:
        return "description";
      case SystemNotificationIcon::info:
        return "info";
      case SystemNotificationIcon::warning:
        return "warning";
      case SystemNotificationIcon::critical:
        return "error";
      case SystemNotificationIcon::unknown:
        return "notifications";
    }
  }
  switch (notification.type) {
    case SystemNotificationType::announcement:
      return "campaign";
    case SystemNotificationType::maintenance:
      return "engineering";
    case SystemNotificationType::dashboard:
      return "dashboard";
    default:
      return "notifications";
  }
}

std::optional<std::string> systemNotificationTimestampLabel(const std::optional<DateTime>& createdAt,
                                                            const DateTime& now) {
  if (!createdAt) return std::nullopt;
  // Whole seconds, truncated: an age of 59.9 s is 59 and still "Just now", and a time ahead of
  // `now` gives a value of 0 or less, which the first test catches too.
  const std::int64_t seconds = (now.microsecondsSinceEpoch() - createdAt->microsecondsSinceEpoch()) / 1'000'000;
  if (seconds < 60) return "Just now";
  // The divisions round down: 119 s is "1m ago", 7199 s is "1h ago", and 604799 s is "6d ago", one
  // second before the date takes over.
  if (seconds < 3600) return std::to_string(seconds / 60) + "m ago";
  if (seconds < 86400) return std::to_string(seconds / 3600) + "h ago";
  if (seconds < 7 * 86400) return std::to_string(seconds / 86400) + "d ago";
  GDateTime* local = g_date_time_new_from_unix_local(createdAt->microsecondsSinceEpoch() / 1'000'000);
  // GLib returns null for a time it cannot represent, which then leaves the bar without a label.
  if (!local) return std::nullopt;
  // The text is put together before the unref, as the getters need the GDateTime alive.
  const std::string date = std::to_string(g_date_time_get_day_of_month(local)) + "/" +
                           std::to_string(g_date_time_get_month(local)) + "/" +
                           std::to_string(g_date_time_get_year(local));
  g_date_time_unref(local);
  return date;
}

SystemNotificationItemBanner::SystemNotificationItemBanner(const SystemNotification& notification,
                                                           SystemNotificationItemOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  const std::string id = notification.id.value_or("");
  set_name("system_notification_item_" + id);
  const BarSizeStyle& style = styleFor(notification.barSize);
  const std::string accent = systemNotificationAccentClass(notification);

  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, style.gap);
  row->set_margin_start(style.horizontalInset);
  row->set_margin_end(style.horizontalInset);
  row->set_margin_top(style.verticalInset);
  row->set_margin_bottom(style.verticalInset);
  Gtk::Label* icon = makeMaterialIcon(systemNotificationIconName(notification), style.iconSize);
  icon->get_style_context()->add_class("system-notification-accent");
  icon->set_valign(Gtk::ALIGN_START);
  icon->set_margin_top(style.iconTopOffset);
  row->pack_start(*icon, false, false);

  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* body = Gtk::make_managed<Gtk::Label>();
  body->set_name("system_notification_message");
  body->get_style_context()->add_class(style.titleClass);
  body->set_xalign(0);
  body->set_line_wrap(true);
  body->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  body->set_max_width_chars(48);
  // The links keep their targets in a tappable bar too: a press on one is the label's, any other the bar's.
  body->set_markup(markdownToPangoMarkup(systemNotificationMarkdown(notification), {.linkTargets = true}));
  // Connected before GTK's default handler; returning true keeps the label from opening the link a
  // second time itself.
  body->signal_activate_link().connect(
      [body](const Glib::ustring& target) {
        openSystemNotificationLink(*body, std::string(target));
        return true;
      },
      false);
  text->pack_start(*body, false, false);
  if (options.showTimestamp) {
    // The age is taken once here and stays as it is until the bar is built again.
    const DateTime now = DateTime::fromMicrosecondsSinceEpoch(g_get_real_time(), true);
    if (const std::optional<std::string> label = systemNotificationTimestampLabel(notification.createdAt, now)) {
      auto* age = Gtk::make_managed<Gtk::Label>(*label);
      age->set_name("system_notification_timestamp");
      age->get_style_context()->add_class("label-small");
      age->get_style_context()->add_class("dim-label");
      age->set_xalign(0);
      text->pack_start(*age, false, false);
    }
  }
  row->pack_start(*text, true, true);
  if (options.showUnreadDot) {
    auto* dot = Gtk::make_managed<Gtk::Box>();
    dot->set_name("system_notification_unread_dot");
    dot->get_style_context()->add_class("system-notification-dot");
    dot->set_size_request(8, 8);
    dot->set_valign(Gtk::ALIGN_START);
    // At the small size the dot starts 1 + 4 = 5 px down, at the other two 2 + 4 = 6.
    dot->set_margin_top(style.iconTopOffset + 4);
    row->pack_start(*dot, false, false);
  }

  Gtk::Widget* bar = row;
  if (options.onTap) {
    // Not a button: a button's input window lies over its children and would take the presses of the links.
    auto* tap = Gtk::make_managed<Gtk::EventBox>();
    tap->set_name("system_notification_open_" + id);
    // An invisible window takes input without painting over the bar's background, and by default
    // lies below the children's windows, so the label gets its events first.
    tap->set_visible_window(false);
    tap->set_can_focus(true);
    tap->get_style_context()->add_class("system-notification-tap");
    tap->get_accessible()->set_role(Atk::ROLE_PUSH_BUTTON);
    nameControl(*tap, notification.title);
    tap->add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::KEY_PRESS_MASK);
    tap->add(*row);
    // Shared by the press and release handlers, which keep it alive between them.
    auto pressed = std::make_shared<bool>(false);
    // Only a single left press arms the flag. In a double click GTK follows the second press with
    // a double-press event, which disarms it, so the second release does nothing and the tap runs
    // once.
    tap->signal_button_press_event().connect([pressed](GdkEventButton* event) {
      *pressed = event->button == 1 && event->type == GDK_BUTTON_PRESS;
      return *pressed;
    });
    // `onTap` is copied into the handlers because `options` ends with the constructor.
    tap->signal_button_release_event().connect([tap, body, pressed, onTap = options.onTap](GdkEventButton* event) {
      if (event->button != 1 || !std::exchange(*pressed, false)) return false;
      // The release comes in the coordinates of the window it lands in: the label's own over the text.
      int x = static_cast<int>(event->x);
      int y = static_cast<int>(event->y);
      if (GtkWidget* source = gtk_get_event_widget(reinterpret_cast<GdkEvent*>(event));
          source && source != tap->Gtk::Widget::gobj()) {
        gtk_widget_translate_coordinates(source, tap->Gtk::Widget::gobj(), x, y, &x, &y);
      }
      const bool inside = x >= 0 && y >= 0 && x < tap->get_allocated_width() && y < tap->get_allocated_height();
      // Dragging off the bar before letting go cancels the tap, and a release while the label has
      // a current link leaves the action to the link.
      if (inside && body->get_current_uri().empty()) onTap();
      return true;
    });
    tap->signal_key_press_event().connect([onTap = options.onTap](GdkEventKey* event) {
      // Other keys are passed on, so Tab still moves the focus.
      if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter && event->keyval != GDK_KEY_space) {
        return false;
      }
      onTap();
      return true;
    });
    bar = tap;
  }
  get_style_context()->add_class("system-notification-bar");
  get_style_context()->add_class(accent);
  pack_start(*bar, true, true);
}

}  // namespace tessarel
