#pragma once

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>

#include "platform/async/cancellation_scope.h"
#include "platform/router/navigator.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

enum class SystemNotificationTitleStyle { desktop, mobile };

// The list of the bell and the drawer ("system_notification_list"): a header with "Notifications", the preferences
// button and "Clear all"; the dialog notices as bars with their age, a dot on the unread ones, tappable when they
// lead somewhere; "No active notifications." when empty. `navigator` is the page's, taken by the host; `close`
// closes the popover or dialog holding the list. Main loop only; the container outlives the view.
class SystemNotificationsContent : public Gtk::Box {
 public:
  SystemNotificationsContent(platform::ProviderContainer& container, platform::Navigator navigator,
                             std::function<void()> close, SystemNotificationTitleStyle titleStyle);

  // The list scrolls past this height.
  void setMaxListHeight(int height);

 private:
  void scheduleRebuild();
  void rebuild();
  void clearAll();

  platform::ProviderContainer& container_;
  platform::Navigator navigator_;
  std::function<void()> close_;
  Gtk::Box* items_ = nullptr;
  Gtk::Widget* clear_ = nullptr;
  Gtk::ScrolledWindow* scroller_ = nullptr;
  bool rebuildPending_ = false;
  platform::CancellationScope scope_;
};

// The list in a modal dialog over `context`'s window, on the navigator of `context`'s page.
void showSystemNotificationsDialog(Gtk::Widget& context, platform::ProviderContainer& container);

}  // namespace tessarel
