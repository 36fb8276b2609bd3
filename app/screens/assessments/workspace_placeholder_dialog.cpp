/*
 * Builds a card with a placeholder body and a row of buttons, shows it as an overlay, and turns
 * the pressed button into the dialog's result.
 */
#include "app/screens/assessments/workspace_placeholder_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <memory>
#include <utility>

#include "app/screens/assessments/widgets/run_menu/dialog_card.h"
#include "app/widgets/layouts/assessment_view_parts.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

platform::Future<std::optional<std::string>> showWorkspacePlaceholderDialog(Gtk::Widget& context,
                                                                            WorkspacePlaceholderDialogOptions options) {
  // Captures the options by value, so the builder does not depend on this function's parameter
  // still existing when it runs.
  OverlayDialogBuilder<std::string> builder = [options](OverlayDialogComplete<std::string> complete) {
    auto [card, body] = makeDialogCard(options.name);
    body->pack_start(*makeWorkspacePlaceholder(options.name + "_body", options.view, options.given), true, true);
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    actions->set_halign(Gtk::ALIGN_END);
    for (const auto& [value, label] : options.actions) {
      auto* button = Gtk::make_managed<Gtk::Button>(label);
      button->set_name(options.name + "_" + value);
      // Each handler owns copies of `complete` and its value, because the captured options may be
      // gone by the time of the click.
      button->signal_clicked().connect([complete, value = value] { complete(value); });
      actions->pack_start(*button, Gtk::PACK_SHRINK);
    }
    body->pack_start(*actions, Gtk::PACK_SHRINK);
    card->show_all();
    // `card` is a structured binding, which a return does not move implicitly, hence the explicit
    // move.
    return std::move(card);
  };
  return showOverlayDialog<std::string>(context, std::move(builder));
}

}  // namespace tessarel
