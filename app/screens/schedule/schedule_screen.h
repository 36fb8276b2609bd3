#pragma once

#include <gtkmm/box.h>

#include <cstddef>

#include "platform/async/owned_work.h"

namespace Gtk {
class Entry;
class Stack;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The schedule page at "/schedule" ("schedule_screen"): a header with the shown month, the "Month" | "Week" toggle,
// a search field and a Filter button, the view switcher and a pager of the month calendar, the list of every
// appointment and the next three. The appointments are a fixed sample set; the search, the filter and the rows'
// actions change nothing. The month, the selected day and the modes live in providers for the run; the pager always
// starts on the calendar. Provider and theme changes of one turn rebuild once. Main loop only; `container` outlives
// the screen.
class ScheduleScreen : public Gtk::Box {
 public:
  explicit ScheduleScreen(platform::ProviderContainer& container);
  ~ScheduleScreen() override;

  // The pager's page: 0 calendar, 1 list, 2 upcoming.
  [[nodiscard]] int currentPage() const { return page_; }
  [[nodiscard]] std::size_t rebuildCount() const { return rebuilds_; }

 private:
  void rebuild();
  void showPage(int page);

  platform::ProviderContainer& container_;
  Gtk::Box* monthControls_ = nullptr;
  Gtk::Box* modeToggle_ = nullptr;
  Gtk::Entry* search_ = nullptr;
  Gtk::Box* switcher_ = nullptr;
  Gtk::Stack* pager_ = nullptr;
  Gtk::Box* pages_[3] = {nullptr, nullptr, nullptr};
  int page_ = 0;
  bool themeFollowed_ = false;
  std::size_t rebuilds_ = 0;
  platform::CancellationScope scope_;
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace tessarel
