/*
 * A flat icon button that opens a popover of postpone choices and passes the chosen day count to
 * its callback. A click starts a coroutine, which builds the list, waits for the popover's result
 * and then calls back. The button may be gone by the time the wait ends, so the coroutine carries
 * a cancellation token from the button's scope.
 */
#include "hub/widgets/postpone_menu_button.h"

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "hub/utils/issue_postpone.h"
#include "hub/widgets/cadix_popover.h"
#include "platform/async/owned_work.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {

PostponeMenuButton::PostponeMenuButton(std::function<void(int days)> onChoose) : onChoose_(std::move(onChoose)) {
  set_name("postpone_menu_button");
  set_relief(Gtk::RELIEF_NONE);
  set_tooltip_text(std::string(kPostponeTooltip));
  set_valign(Gtk::ALIGN_CENTER);
  add(glyph_);
  tessarel::followScreenTheme(glyph_, [this](const tessarel::ThemeData& theme) {
    glyph_.set_markup(tessarel::materialIconMarkup("snooze", 16, theme.colorScheme.onSurfaceVariant));
  });
  signal_clicked().connect([this] { tessarel::platform::spawn(scope_, choosing(this, scope_.token())); });
}

// Static, with the token taken by value, so that the token lives in the coroutine's own frame and
// can be read without touching `self`.
tessarel::platform::Future<void> PostponeMenuButton::choosing(PostponeMenuButton* self,
                                                              tessarel::platform::CancellationToken alive) {
  tessarel::platform::Future<std::optional<int>> picking = showPopover<int>(
      *self,
      [](tessarel::OverlayDialogComplete<int> complete) {
        auto list = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        list->set_name("postpone_menu");
        for (const PostponeChoice& choice : kPostponeChoices) {
          auto* row = Gtk::make_managed<Gtk::Button>(std::string(choice.label));
          row->set_name("postpone_option_" + std::to_string(choice.days));
          row->set_relief(Gtk::RELIEF_NONE);
          row->set_size_request(-1, 48);
          // Captures copies, as the click comes long after the building lambda has returned.
          row->signal_clicked().connect([complete, days = choice.days] { complete(days); });
          list->pack_start(*row, Gtk::PACK_SHRINK);
        }
        list->show_all();
        return list;
      },
      160, 4 * 48 + 16);
  const std::optional<int> days = co_await picking;
  // Cancellation is tested first because `self` may no longer exist; only then is onChoose_ read.
  // An empty result means that nothing was chosen.
  if (alive.isCancelled() || !days || !self->onChoose_) co_return;
  self->onChoose_(*days);
}

}  // namespace cadix
