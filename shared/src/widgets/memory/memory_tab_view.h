#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/state/async_value.h"
#include "shared/src/memory/memory.h"

namespace Gtk {
class Grid;
}

namespace tessarel {

class MemoryCard;

// What the Memory tab gives its view.
struct MemoryTabViewInputs {
  platform::AsyncValue<std::vector<Memory>> memories = platform::AsyncValue<std::vector<Memory>>::loading();
  std::string title;
  bool canEdit = false;
  // Names never listed (exact).
  std::set<std::string> hiddenNames;
  std::set<std::string> busyIds;
  bool creating = false;
  std::function<void()> onRetry;
  std::function<void(const Memory&)> onOpen;
  // Both absent when editing is not allowed.
  std::function<void()> onAdd;
  std::function<platform::Future<void>(Memory)> onDelete;
};

// The memories of one scope ("memory_tab_view"): the header with the title ("memory_tab_title") and "Add memory"
// ("memory_tab_add") or the "Read only" chip ("memory_tab_read_only"), side by side from 520 wide; the search field
// "Search memories..." ("memory_tab_search", applied trimmed and in lower case 300 ms after the last key on the
// Clock, at once by its clear button); and the body: a spinner ("memory_tab_loading"), the failure with "Retry"
// ("memory_tab_error", "memory_tab_retry"), "No memories yet" ("memory_tab_empty"), "No matches for ..."
// ("memory_tab_no_matches") or the card grid ("memory_tab_grid"), whose columns follow the body's width after each
// frame. A card's delete asks first ("memory_delete_confirmation") and calls onDelete only on a yes while the view
// is shown. It calls back and changes no memory itself. The search text outlives new inputs; the view's work and
// timer die with it. Main loop only.
class MemoryTabView : public Gtk::Box {
 public:
  MemoryTabView();
  ~MemoryTabView() override;

  void bind(MemoryTabViewInputs inputs);
  [[nodiscard]] const std::string& searchQuery() const { return searchQuery_; }
  [[nodiscard]] int columns() const { return columns_; }

 private:
  void showHeader();
  void placeHeader();
  void showBody();
  void layoutGrid();
  void typed();
  void clearSearch();
  void applySearch(std::string query);
  void askDelete(const Memory& memory);
  [[nodiscard]] static platform::Future<void> confirmDelete(MemoryTabView* self, platform::CancellationToken token,
                                                            Memory memory);

  MemoryTabViewInputs inputs_;
  Gtk::Box header_;
  Gtk::Entry search_;
  Gtk::Box body_;
  Gtk::ScrolledWindow* scroller_ = nullptr;
  Gtk::Grid* grid_ = nullptr;
  std::vector<Memory> shown_;
  std::vector<std::unique_ptr<MemoryCard>> cards_;
  std::string searchQuery_;
  platform::Timer searchDebounce_;
  int headerWidth_ = 0;
  std::optional<bool> headerRow_;
  int bodyWidth_ = 0;
  int columns_ = 0;
  bool layoutPending_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
