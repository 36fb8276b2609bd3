/*
 * Builds the image-limit alert as a card inside a builder, hands that to showOverlayDialog, and
 * finishes when the dialog's future does.
 */
#include "app/widgets/basic_assessment_image_limit_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <memory>

#include "app/core/record_permissions.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

platform::Future<void> showBasicAssessmentImageLimitDialog(Gtk::Widget& context) {
  if (!detail::nearestOverlay(context)) co_return;
  OverlayDialogBuilder<bool> builder = [](OverlayDialogComplete<bool> complete) -> std::unique_ptr<Gtk::Widget> {
    auto card = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    card->set_name("image_limit_dialog");
    card->set_border_width(24);
    card->get_style_context()->add_class("background");
    // The managed labels and button belong to the card once packed, so the unique_ptr returned
    // below carries the whole tree.
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_markup(textSpan("Image limit reached", {.weight = 700}));
    title->set_halign(Gtk::ALIGN_START);
    auto* text = Gtk::make_managed<Gtk::Label>(kBasicAssessmentImageLimitMessage);
    text->set_halign(Gtk::ALIGN_START);
    auto* ok = Gtk::make_managed<Gtk::Button>("OK");
    ok->set_name("image_limit_dialog_ok");
    ok->set_halign(Gtk::ALIGN_END);
    ok->get_style_context()->add_class("suggested-action");
    // The handler keeps its own copy of complete, since the builder has long returned when OK is
    // clicked.
    ok->signal_clicked().connect([complete] { complete(true); });
    card->pack_start(*title, false, false);
    card->pack_start(*text, false, false);
    card->pack_start(*ok, false, false);
    card->show_all();
    return card;
  };
  platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(context, std::move(builder));
  // The result is dropped: callers learn that the dialog closed, not how.
  co_await shown;
}

}  // namespace tessarel
