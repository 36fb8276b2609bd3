/*
 * Builds the bar's buttons and count and keeps them in step with the list's IssueBatchController.
 * Presses go to the controller: selection changes through update on a later turn, batches through
 * two coroutines that first wait for a picker or a confirmation. The outcome comes back by the
 * binding, which calls showBatch. All deferred work runs in scope_, and its token tells a
 * coroutine after the wait whether the bar may still be used.
 */
#include "hub/widgets/task_selection_bar.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hub/providers/issue_batch_controller.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_pickers.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {

namespace platform = tessarel::platform;

TaskSelectionBar::TaskSelectionBar(platform::ProviderContainer& container, const std::string& listKey,
                                   std::function<std::string(const tessarel::LineItem&)> projectIdFor)
    : DecoratedBox(tessarel::BoxDecoration{}), projectIdFor_(std::move(projectIdFor)) {
  set_name("task_selection_bar");
  row_.set_margin_start(8);
  row_.set_margin_end(8);
  row_.set_margin_top(4);
  row_.set_margin_bottom(4);
  struct Control {
    const char* name;
    const char* icon;
    const char* action;
  };
  // Listed in the order of the bar. The name is both the widget's name and the key by which the
  // loop below chooses the action, so a renamed entry needs its comparisons changed too.
  const Control controls[] = {{"selection_cancel", "close", "Cancel"},
                              {"selection_select_all", "select_all", "Select all"},
                              {"selection_set_status", "label_outline", "Set status"},
                              {"selection_delete", "delete_outline", "Delete"}};
  std::vector<std::pair<Gtk::Label*, const char*>> glyphs;
  for (const Control& control : controls) {
    auto* glyph = Gtk::make_managed<Gtk::Label>();
    Gtk::Button* button = tessarel::makeIconButton(*glyph, control.action);
    button->set_name(control.name);
    glyphs.emplace_back(glyph, control.icon);
    // A std::string, so that the comparisons test the characters and not the table's pointers.
    const std::string name = control.name;
    // On a later turn: a change of the selection rebuilds the list's bar, this button with it.
    button->signal_clicked().connect([this, name, button] {
      if (name == "selection_cancel") {
        platform::runLater(scope_,
                           [this] { controller_->update([](IssueListViewState& state) { state.exitSelection(); }); });
      } else if (name == "selection_select_all") {
        platform::runLater(scope_,
                           [this] { controller_->update([](IssueListViewState& state) { state.selectAll(); }); });
      } else if (name == "selection_set_status") {
        platform::spawn(scope_, settingStatus(this, scope_.token(), button));
      } else {
        // This branch takes every name not tested above, so a new entry in controls needs a branch
        // of its own or it would ask to delete.
        platform::spawn(scope_, deleting(this, scope_.token()));
      }
    });
    row_.pack_start(*button, Gtk::PACK_SHRINK);
    // The count follows Cancel and expands, which pushes the remaining buttons to the far end.
    if (name == "selection_cancel") {
      count_.set_name("selection_count");
      count_.set_xalign(0);
      row_.pack_start(count_, true, true);
    }
    if (name == "selection_set_status") setStatus_ = button;
    if (name == "selection_delete") delete_ = button;
  }
  pack_start(row_, true, true);
  // Bound after the loop because showBatch dereferences setStatus_ and delete_, which the loop
  // fills in.
  controller_ = &platform::bindController(*this, container, issueBatchControllerProvider(listKey),
                                          [this](const IssueBatchController& batch) { showBatch(batch); });
  tessarel::followScreenTheme(*this, [this, glyphs](const tessarel::ThemeData& theme) {
    const auto& scheme = theme.colorScheme;
    const tessarel::Color ink = scheme.onPrimaryContainer;
    for (const auto& [glyph, icon] : glyphs) glyph->set_markup(tessarel::materialIconMarkup(icon, 20, ink));
    // The count's colour is part of its markup, so a new theme has to draw it again.
    if (controller_) showBatch(*controller_);
    setDecoration(tessarel::BoxDecoration{.color = scheme.primaryContainer});
  });
  show_all();
}

// Serves both controller changes and theme changes. While a batch runs with 3 tasks selected, the
// count still reads "3 selected" and the two batch buttons are disabled, but Cancel and Select all
// are left usable.
void TaskSelectionBar::showBatch(const IssueBatchController& batch) {
  const std::size_t count = batch.state().selectedIds().size();
  const bool acting = count > 0 && !batch.running();
  setStatus_->set_sensitive(acting);
  delete_->set_sensitive(acting);
  count_.set_markup(tessarel::textSpan(
      std::to_string(count) + " selected",
      tessarel::SpanStyle{.color = tessarel::ThemeStyleProvider::currentTheme().colorScheme.onPrimaryContainer,
                          .points = pointsOf(14),
                          .weight = 600}));
}

// Static, with the bar as a plain pointer: the bar may be destroyed during the wait, so alive is
// tested before self is touched again. The anchor is used only before the wait.
platform::Future<void> TaskSelectionBar::settingStatus(TaskSelectionBar* self, platform::CancellationToken alive,
                                                       Gtk::Widget* anchor) {
  platform::Future<std::optional<tessarel::ProcessingStatus>> picking = showStatusPicker(*anchor, std::nullopt);
  const std::optional<tessarel::ProcessingStatus> status = co_await picking;
  if (alive.isCancelled() || !status) co_return;
  // The batch is spawned as work of its own, so this coroutine ends without waiting for it.
  platform::spawn(self->scope_, self->controller_->setSelectedStatus(*status, self->projectIdFor_));
}

platform::Future<void> TaskSelectionBar::deleting(TaskSelectionBar* self, platform::CancellationToken alive) {
  // Read before the question and used for the early exit and the title only; deleteSelected is not
  // given this number. One task gives "Delete 1 task?", three give "Delete 3 tasks?".
  const std::size_t count = self->controller_->state().selectedIds().size();
  if (count == 0 || self->controller_->running()) co_return;
  platform::Future<bool> asking = tessarel::confirm(
      *self,
      tessarel::ConfirmOptions{.title = "Delete " + std::to_string(count) + (count == 1 ? " task?" : " tasks?"),
                               .message = "This will move the selected tasks to the trash. You can restore them later.",
                               .icon = "user-trash-symbolic",
                               .confirmLabel = "Delete",
                               .cancelLabel = "Cancel",
                               .filledConfirm = true,
                               .name = "selection_delete"});
  const bool confirmed = co_await asking;
  // A declined question ends here without a call to the controller, so the selection stays as it
  // was.
  if (alive.isCancelled() || !confirmed) co_return;
  platform::spawn(self->scope_, self->controller_->deleteSelected(self->projectIdFor_));
}

}  // namespace cadix
