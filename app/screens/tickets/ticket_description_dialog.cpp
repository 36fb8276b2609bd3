/*
 * Builds the description editor as an overlay card and returns a future for its outcome. A builder
 * lambda creates the widgets and gets a completion callback, which the two buttons call with
 * either nothing or the field's text. The builder is handed to showOverlayDialog, whose future
 * goes straight back to the caller.
 */
#include "app/screens/tickets/ticket_description_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>

#include <memory>
#include <utility>

#include "app/screens/tickets/ticket_text_field.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

platform::Future<std::optional<std::string>> showTicketDescriptionDialog(Gtk::Widget& context, std::string text) {
  // The text moves into the builder, so it is there however late the overlay runs it; the
  // function's own argument may be gone by then.
  OverlayDialogBuilder<std::string> builder = [text = std::move(text)](OverlayDialogComplete<std::string> complete) {
    auto card = std::make_unique<DecoratedBox>(BoxDecoration{});
    card->set_name("ticket_description_dialog");
    card->set_size_request(560, -1);
    // Managed widgets belong to the container they are packed into; only the card is held by a
    // unique_ptr, which the builder returns to the overlay.
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    column->property_margin() = 24;
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_name("ticket_description_dialog_title");
    title->set_xalign(0);
    column->pack_start(*title, false, false);
    auto* field = Gtk::make_managed<Gtk::TextView>();
    field->get_buffer()->set_text(text);
    column->pack_start(*hintedTextField(*field, "ticket_description_field", "Describe the issue\u2026", 4, 12), true,
                       true);
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    actions->set_halign(Gtk::ALIGN_END);
    auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
    cancel->set_name("ticket_description_cancel");
    cancel->set_relief(Gtk::RELIEF_NONE);
    auto* save = Gtk::make_managed<Gtk::Button>("Save");
    save->set_name("ticket_description_save");
    save->get_style_context()->add_class("suggested-action");
    cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
    // Read at the click, so the result is what the field holds then. Both handlers copy the
    // completion callback, which therefore outlasts the builder call.
    save->signal_clicked().connect([complete, field] { complete(textOf(*field)); });
    actions->pack_start(*cancel, false, false);
    actions->pack_start(*save, false, false);
    column->pack_start(*actions, false, false);
    card->pack_start(*column, true, true);
    // The init-capture takes the raw pointer because the unique_ptr itself is given away at the
    // end of the builder.
    followScreenTheme(*card, [card = card.get(), title](const ThemeData& theme) {
      card->setDecoration(BoxDecoration{.color = theme.colorScheme.surface, .radius = AppShape::lgBorder});
      TextStyle style = theme.textTheme.titleLarge;
      style.fontWeight = 600;
      title->set_markup(styledText("Edit description", style, theme.colorScheme.onSurface));
    });
    card->show_all();
    // Once the overlay has placed the dialog and taken the focus inside it.
    platform::runLater(platform::widgetScope(*field), [field] { field->grab_focus(); });
    return card;
  };
  return showOverlayDialog<std::string>(context, std::move(builder));
}

}  // namespace tessarel
