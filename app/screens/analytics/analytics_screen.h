#pragma once

#include <gtkmm/box.h>

#include <cstddef>

#include "platform/async/owned_work.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The analytics page at "/analytics" ("analytics_screen"): six KPI cards over a card with six tabs, the tab kept by
// analyticsTabProvider. Live figures come from enhancedAnalyticsProvider; the rest is fixed sample content. While it
// loads a spinner ("analytics_loading"), after a failure "Error: <text>" in place of the whole page
// ("analytics_error"); a page whose figures cannot be built shows the application's error view. Provider and theme
// changes of one turn rebuild once. Main loop only; `container` outlives the screen.
class AnalyticsScreen : public Gtk::Box {
 public:
  explicit AnalyticsScreen(platform::ProviderContainer& container);
  ~AnalyticsScreen() override;

  [[nodiscard]] std::size_t rebuildCount() const { return rebuilds_; }

 private:
  void rebuild();

  platform::ProviderContainer& container_;
  Gtk::Box* body_ = nullptr;
  bool themeFollowed_ = false;
  std::size_t rebuilds_ = 0;
  platform::CancellationScope scope_;
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace tessarel
