/*
 * Keeps the notification list in step with two providers, the visible notices and the unread ids,
 * and runs what the header and the bars trigger. A change in either schedules one rebuild in a
 * later turn, which refills the item box from the current state. A tapped bar hands its
 * notification to the opening coroutine, owned by the top-level widget because the list may close
 * on the way; clearing is owned by the list itself. The dialog at the end hosts the same list in a
 * card.
 */
#include "app/widgets/system_notifications/system_notifications_content.h"

#include <gtkmm/button.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <exception>
#include <memory>

#include "app/core/route_paths.h"
#include "app/widgets/system_notifications/system_notification_actions.h"
#include "app/widgets/system_notifications/system_notification_item_banner.h"
#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/system_notifications/system_notification_controller.h"
#include "shared/src/system_notifications/system_notification_links.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {
namespace {

// A route decides first; otherwise an action URL counts only if it holds more than blanks, so one
// made of spaces leaves the bar without a tap.
bool opensSomewhere(const SystemNotification& notification) {
  if (systemNotificationAppRoute(notification)) return true;
  const std::string url = notification.actionUrl.value_or("");
  return url.find_first_not_of(" \t\r\n") != std::string::npos;
}

platform::Future<void> clearing(platform::Ref ref, platform::CancellationToken alive, Gtk::Widget* list) {
  platform::Future<void> work = clearAllSystemNotifications(ref);
  const std::exception_ptr failure = co_await platform::failureOf(std::move(work));
  if (!failure) co_return;
  logWarning("Failed to clear notifications: " + errorText(failure));
  // `list` is a plain pointer, so the token is asked after the await, before the toast touches it;
  // the log line needs no widget.
  if (!alive.isCancelled()) showErrorToast(*list, "Could not clear notifications.");
}

// GTK 3's scrolled window asks its child for a height without a width, which for wrapped labels is their height at
// their natural width: in the narrower popover the list came out shorter than its rows and cut the last one off,
// so a click on its hidden half fell through to the popover's barrier. This one asks at the width it is given.
class ListScroller : public Gtk::ScrolledWindow {
 protected:
  // Makes GTK settle the width first and then ask for the height at that width.
  Gtk::SizeRequestMode get_request_mode_vfunc() const override { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    // The base class supplies the minimum, which is kept; only the natural height is worked out
    // anew.
    Gtk::ScrolledWindow::get_preferred_height_for_width_vfunc(width, minimum, natural);
    const Gtk::Widget* child = get_child();
    if (!child || !child->get_visible()) return;
    int childMinimum = 0;
    int childNatural = 0;
    child->get_preferred_height_for_width(width, childMinimum, childNatural);
    const int most = get_max_content_height();
    // A limit of 0 or below counts as none. With a limit of 400 and a lower minimum, rows of 700
    // ask for 400 and rows of 120 for 120; the result never falls under the minimum.
    natural = std::max(minimum, most > 0 ? std::min(childNatural, most) : childNatural);
  }
};

}  // namespace

SystemNotificationsContent::SystemNotificationsContent(platform::ProviderContainer& container,
                                                       platform::Navigator navigator, std::function<void()> close,
                                                       SystemNotificationTitleStyle titleStyle)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      container_(container),
      navigator_(std::move(navigator)),
      close_(std::move(close)) {
  set_name("system_notification_list");
  property_margin() = 12;
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  auto* title = Gtk::make_managed<Gtk::Label>("Notifications");
  title->set_name("system_notification_list_title");
  title->get_style_context()->add_class(titleStyle == SystemNotificationTitleStyle::desktop ? "title-small"
                                                                                            : "title-medium");
  title->get_style_context()->add_class("system-notification-title");
  title->set_xalign(0);
  header->pack_start(*title, true, true);
  Gtk::Button* preferences = makeIconButton(*makeMaterialIcon("settings", 18), "Notification preferences");
  preferences->set_name("system_notification_preferences");
  preferences->signal_clicked().connect([this] {
    // Copied because closing may destroy this view, and the member with it, before go() runs.
    const platform::Navigator navigator = navigator_;
    if (close_) close_();
    navigator.go(kNotificationSettingsLocation);
  });
  header->pack_start(*preferences, false, false);
  auto* clear = Gtk::make_managed<Gtk::Button>("Clear all");
  clear->set_name("system_notification_clear_all");
  clear->set_relief(Gtk::RELIEF_NONE);
  // The dialog's show_all() would otherwise bring the button up over an empty list.
  clear->set_no_show_all(true);
  clear->signal_clicked().connect([this] { clearAll(); });
  header->pack_start(*clear, false, false);
  clear_ = clear;
  pack_start(*header, false, false);
  items_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  auto* scroller = Gtk::make_managed<ListScroller>();
  // Without horizontal scrolling the rows are held to the list's width, so their labels wrap.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_propagate_natural_height(true);
  scroller->add(*items_);
  pack_start(*scroller, true, true);
  scroller_ = scroller;
  platform::bindProvider(*this, container_, visibleSystemDialogNotificationsProvider,
                         [this](const std::vector<SystemNotification>&) { scheduleRebuild(); });
  platform::bindProvider(*this, container_, unreadSystemNotificationIdsProvider,
                         [this](const std::set<std::string>&) { scheduleRebuild(); });
  // The first fill runs directly, since this is not inside a provider's notice.
  rebuild();
}

void SystemNotificationsContent::setMaxListHeight(int height) { scroller_->set_max_content_height(height); }

// The providers notify while they recompute, and a read of one of them from inside its own notice is refused as a
// cycle: the list is read again in a later turn, once for the changes of one turn.
void SystemNotificationsContent::scheduleRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  platform::runLater(scope_, [this] {
    // A rebuild run in the meantime, such as the constructor's own, has lowered the flag and
    // leaves nothing to do.
    if (rebuildPending_) rebuild();
  });
}

void SystemNotificationsContent::rebuild() {
  // Lowered first, so a change arriving while the rows are built can schedule another turn.
  rebuildPending_ = false;
  discardChildren(*items_);
  const std::vector<SystemNotification>& list = container_.read(visibleSystemDialogNotificationsProvider);
  const std::set<std::string>& unread = container_.read(unreadSystemNotificationIdsProvider);
  clear_->set_visible(!list.empty());
  if (list.empty()) {
    auto* empty = Gtk::make_managed<Gtk::Label>("No active notifications.");
    empty->set_name("system_notification_empty");
    empty->get_style_context()->add_class("body-medium");
    empty->get_style_context()->add_class("dim-label");
    empty->set_xalign(0);
    items_->pack_start(*empty, false, false);
  }
  for (const SystemNotification& notification : list) {
    SystemNotificationItemOptions options{.showUnreadDot = unread.contains(notification.id.value_or("")),
                                          .showTimestamp = true};
    if (opensSomewhere(notification)) {
      // The notification is captured by value: the bar can be tapped long after the provider
      // replaced the list it came from.
      options.onTap = [this, notification] {
        // The list may be gone by the time the notification is marked read (a tap beside the popover closes it).
        const platform::CancellationToken listAlive = platform::widgetScope(*this).token();
        // `close_` is copied for the same reason the token is taken: the callback runs after an
        // await, when the list's members may be gone.
        SystemNotificationOpening opening{.navigator = navigator_, .beforeNavigate = [close = close_, listAlive] {
                                            if (close && !listAlive.isCancelled()) close();
                                          }};
        // The top-level widget stands in for the list, which may close on the way: it owns the
        // opening and is the context for the outside link. Its own token covers the case where the
        // window goes first.
        Gtk::Widget* host = get_toplevel();
        const platform::CancellationToken alive = platform::widgetScope(*host).token();
        opening.openLink = [host, alive](const std::string& link) {
          if (!alive.isCancelled()) openSystemNotificationLink(*host, link);
        };
        platform::spawn(
            platform::widgetScope(*host),
            openSystemNotification(container_.read(platform::containerRefProvider), notification, std::move(opening)));
      };
    }
    items_->pack_start(*Gtk::make_managed<SystemNotificationItemBanner>(notification, std::move(options)), false,
                       false);
  }
  // Only the items are shown; "Clear all" sits in the header and keeps the visibility set above.
  items_->show_all();
}

void SystemNotificationsContent::clearAll() {
  // Tied to the list's scope, whose token tells the coroutine when `this` is gone.
  platform::spawn(scope_, clearing(container_.read(platform::containerRefProvider), scope_.token(), this));
}

void showSystemNotificationsDialog(Gtk::Widget& context, platform::ProviderContainer& container) {
  platform::ProviderContainer* store = &container;
  // Taken from `context` up front and copied into the builder, which makes no use of `context`
  // itself.
  const platform::Navigator navigator = platform::Navigator::of(context);
  platform::spawn(
      platform::widgetScope(context),
      showOverlayDialog<bool>(context, [store, navigator](OverlayDialogComplete<bool> complete) {
        auto* card = Gtk::make_managed<Gtk::Frame>();
        card->set_name("system_notification_dialog");
        card->get_style_context()->add_class("card");
        card->get_style_context()->add_class("background");
        card->set_size_request(320, -1);
        // The bars and the preferences button close the dialog by completing it without a value.
        card->add(*Gtk::make_managed<SystemNotificationsContent>(
            *store, navigator, [complete] { complete(std::nullopt); }, SystemNotificationTitleStyle::mobile));
        card->show_all();
        return std::unique_ptr<Gtk::Widget>(card);
      }));
}

}  // namespace tessarel
