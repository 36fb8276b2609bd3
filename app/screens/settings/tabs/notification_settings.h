#pragma once

#include <gtkmm/box.h>
#include <sigc++/connection.h>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"

namespace tessarel {

struct NotificationPreferencesState;

// The "Notifications" tab: the user's preferences as a matrix of sources by channel (in-app, push, e-mail), read
// from and changed through the notification preferences controller, which keeps the list; the tab asks it for a
// new load each time it is made. Below 560 pixels of width given to it the matrix is compact: icons for the
// channel titles and no descriptions, decided after the frame. Named "NotificationSettings". Main loop only.
class NotificationSettings : public Gtk::Box {
 public:
  static constexpr int kCompactBelow = 560;

  // Whether the matrix given `width` pixels is compact.
  [[nodiscard]] static bool isCompact(int width) { return width < kCompactBelow; }

  explicit NotificationSettings(platform::ProviderContainer& container);
  ~NotificationSettings() override;

 private:
  void rebuildSoon();
  void rebuild();
  [[nodiscard]] Gtk::Widget* matrix(const NotificationPreferencesState& state);
  [[nodiscard]] Gtk::Widget* errorBlock(const std::string& message);

  platform::ProviderContainer& container_;
  Gtk::Box* body_ = nullptr;
  bool compact_ = false;
  sigc::connection themed_;
  platform::CancellationScope scope_;
  // Never from inside a switch's own signal, whose widget the rebuild replaces.
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace tessarel
