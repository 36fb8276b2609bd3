/*
 * Turns a list of row descriptions into a modal form and hands back what was typed. Each field row
 * adds a widget and a reader for it to one shared list, while headings and notes add only a label.
 * "Create" runs the readers in order, so the answer has one text per field and callers pick them
 * by position among the fields, not among the rows. "Cancel" completes with none.
 */
#include "app/screens/assessments/widgets/integrations/fergus_create_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <functional>
#include <memory>
#include <utility>

#include "app/screens/assessments/widgets/integrations/export_text.h"
#include "app/screens/assessments/widgets/run_menu/dialog_card.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

platform::Future<std::optional<std::vector<std::string>>> showFergusCreateDialog(Gtk::Widget& context,
                                                                                 std::string title,
                                                                                 std::vector<FergusCreateRow> rows) {
  using Texts = std::vector<std::string>;
  // This is no coroutine: it returns the overlay's future directly, so the builder takes over the
  // title and rows instead of referring to parameters that end with the call.
  OverlayDialogBuilder<Texts> builder = [title = std::move(title),
                                         rows = std::move(rows)](OverlayDialogComplete<Texts> complete) {
    DialogCard dialog = makeDialogCard("fergus_create_dialog");
    dialog.card->set_size_request(420, -1);
    dialog.body->pack_start(*makeExportText(title, ExportTextRole::title, "fergus_create_title"), false, false);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    // Shared with the "Create" handler, which runs long after this builder call has returned.
    auto readers = std::make_shared<std::vector<std::function<std::string()>>>();
    Gtk::Widget* first = nullptr;
    for (const FergusCreateRow& row : rows) {
      // A heading wins over a note when both are set. For notes, `italic` counts only together
      // with `error`: error and italic give errorItalic, error alone gives error, and any other
      // note is drawn as a label.
      if (row.heading || row.note) {
        const ExportTextRole role = row.heading ? ExportTextRole::heading
                                    : row.error ? (row.italic ? ExportTextRole::errorItalic : ExportTextRole::error)
                                                : ExportTextRole::label;
        column->pack_start(*makeExportText(row.label, role), false, false);
        continue;
      }
      // The number of readers so far is this field's index, so rows without a field leave no gap:
      // name, heading, first name become fields 0 and 1.
      const std::string name = "fergus_create_field_" + std::to_string(readers->size());
      column->pack_start(*makeExportText(row.label, ExportTextRole::label), false, false);
      if (row.multiLine) {
        auto* frame = Gtk::make_managed<Gtk::ScrolledWindow>();
        frame->set_shadow_type(Gtk::SHADOW_IN);
        frame->set_size_request(-1, 72);
        auto* text = Gtk::make_managed<Gtk::TextView>();
        text->set_name(name);
        text->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
        frame->add(*text);
        column->pack_start(*frame, false, false);
        // The reader holds a plain pointer to the widget, which is fine as it runs only from the
        // "Create" button of the same card.
        readers->push_back([text] { return std::string(text->get_buffer()->get_text()); });
        if (!first) first = text;
      } else {
        auto* entry = Gtk::make_managed<Gtk::Entry>();
        entry->set_name(name);
        entry->set_placeholder_text(row.hint);
        column->pack_start(*entry, false, false);
        readers->push_back([entry] { return std::string(entry->get_text()); });
        if (!first) first = entry;
      }
    }
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // Grows with the rows up to 480 and scrolls beyond that, which keeps the buttons below in view
    // for long forms.
    scroller->set_propagate_natural_height(true);
    scroller->set_max_content_height(480);
    scroller->add(*column);
    dialog.body->pack_start(*scroller, true, true);
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    actions->set_halign(Gtk::ALIGN_END);
    auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
    cancel->set_name("fergus_create_cancel");
    // None, unlike a list of empty texts, tells the caller to do nothing.
    cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
    Gtk::Button* create = makeRaisedButton("fergus_create_confirm", "Create");
    create->signal_clicked().connect([complete, readers] {
      Texts texts;
      // Reads every field as it stands, untrimmed. An empty field gives an empty text and keeps
      // its place, so the positions callers rely on hold.
      for (const auto& read : *readers) texts.push_back(read());
      complete(std::move(texts));
    });
    actions->pack_start(*cancel, false, false);
    actions->pack_start(*create, false, false);
    dialog.body->pack_start(*actions, false, false);
    dialog.card->show_all();
    // A form made only of headings and notes has no field to focus.
    if (first) first->grab_focus();
    return std::unique_ptr<Gtk::Widget>(std::move(dialog.card));
  };
  return showOverlayDialog<Texts>(context, std::move(builder));
}

}  // namespace tessarel
