#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/async_value.h"
#include "shared/src/models/assessment_todos_page.h"

namespace tessarel {

class LineItem;

namespace platform {
class ProviderContainer;
}

// An assessment's todos as a tab ("assessment_todos_tab"): a spinner while they first load or the completed filter
// switches, "Failed to load todos" with "Retry", else the list: "Assessment follow-up", the progress panel with the
// "Completed" switch, the owner chips, the cards in priority order and "Load more". Scrolling past the top, or the
// refresh button, reloads the list. The updating set and the owner selection live as long as the list does: a pass
// through loading or an error drops them. Main loop only; `container` outlives it. Work it started that finishes
// after it went touches nothing.
class AssessmentTodosTab : public Gtk::Box {
 public:
  static constexpr int kOneRowPanelWidth = 620;

  AssessmentTodosTab(platform::ProviderContainer& container, std::string assessmentId, bool readOnly);
  ~AssessmentTodosTab() override;

  // The checkbox's intent: one change per todo at a time; a failure is logged and shown as a toast.
  void toggleStatus(std::shared_ptr<LineItem> todo, bool checked);
  void loadMore();
  void setIncludeCompleted(bool includeCompleted);
  void refresh();
  void selectOwner(std::optional<std::string> owner);

  [[nodiscard]] const std::set<std::string>& updating() const { return updating_; }

 private:
  void scheduleRebuild();
  void rebuild();
  void showList(const AssessmentTodosState& state);
  [[nodiscard]] Gtk::Widget* progressPanel(const AssessmentTodosState& state);
  void openTodo(const std::string& todoId);

  [[nodiscard]] static platform::Future<void> toggling(AssessmentTodosTab* self, platform::CancellationToken token,
                                                       std::shared_ptr<LineItem> todo, bool checked);
  [[nodiscard]] static platform::Future<void> loadingMore(AssessmentTodosTab* self, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> switchingFilter(AssessmentTodosTab* self,
                                                              platform::CancellationToken token, bool includeCompleted);
  [[nodiscard]] static platform::Future<void> refreshing(AssessmentTodosTab* self, platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  bool readOnly_;
  platform::CancellationScope scope_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL};
  std::optional<platform::AsyncValue<AssessmentTodosState>> shown_;
  std::set<std::string> updating_;
  std::optional<std::string> owner_;
  // Whether each todo was done when last drawn, so that a change fades.
  std::map<std::string, bool> wasDone_;
  // Narrow until laid out, so that the first layout does not widen a narrow window.
  bool wide_ = false;
  bool rebuildPending_ = false;
};

}  // namespace tessarel
