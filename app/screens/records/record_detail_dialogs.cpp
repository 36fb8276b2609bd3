/*
 * Builds the three dialogs of the record detail page and answers what the user typed as a future.
 * Each show function hands showOverlayDialog a builder; the builder makes a card with dialogCard,
 * adds its fields and the buttons of actionRow, and wires them to the `complete` callback it was
 * given. Calling complete with a value is Save and with nullopt is Cancel, so an empty text can
 * still be an answer. Nothing is stored here: applying the answer is up to the caller.
 * speakerColorOf gives speaker names their colour.
 */
#include "app/screens/records/record_detail_dialogs.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "app/services/records/diarized_transcript.h"
#include "app/services/records/record_detail_rules.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {
namespace {

// The card while it is being filled: the owner of the widget tree and a plain pointer to the box
// inside it. The pointer holds as long as the card lives, also after the card has been moved out,
// because the move passes on ownership and leaves the widget where it is.
struct Card {
  std::unique_ptr<DecoratedBox> card;
  Gtk::Box* body = nullptr;
};

Card dialogCard(const std::string& name, const std::string& title) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto card =
      std::make_unique<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surface, .radius = AppShape::xlBorder});
  card->set_name(name);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  body->set_margin_start(24);
  body->set_margin_end(24);
  body->set_margin_top(20);
  body->set_margin_bottom(20);
  body->pack_start(*makeStyledLabel(title, theme.textTheme.titleLarge, theme.colorScheme.onSurface, name + "_title"),
                   false, false);
  card->pack_start(*body, true, true);
  return {std::move(card), body};
}

// Sets both pointers passed by reference and returns the row that holds the buttons. No handlers
// are connected here, so each dialog must connect them, or its buttons do nothing. Button names
// follow `name`: manage_speakers gives manage_speakers_cancel and manage_speakers_save.
Gtk::Box* actionRow(Gtk::Button*& cancel, Gtk::Button*& save, const std::string& name) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_halign(Gtk::ALIGN_END);
  cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name(name + "_cancel");
  save = Gtk::make_managed<Gtk::Button>("Save");
  save->set_name(name + "_save");
  save->get_style_context()->add_class("suggested-action");
  row->pack_start(*cancel, false, false);
  row->pack_start(*save, false, false);
  return row;
}

}  // namespace

platform::Future<std::optional<std::string>> showRenameRecordingTitleDialog(Gtk::Widget& context, std::string title) {
  // The builder copies the title, since it is handed on and can't count on this function's
  // arguments still being there.
  OverlayDialogBuilder<std::string> builder = [title](OverlayDialogComplete<std::string> complete) {
    Card made = dialogCard("rename_recording_dialog", "Rename recording");
    auto* field = Gtk::make_managed<Gtk::Entry>();
    field->set_name("rename_recording_field");
    field->set_placeholder_text("Recording title");
    // Set before the text, so the entry's own limit also cuts a starting title that is too long.
    field->set_max_length(static_cast<int>(kRecordTitleMaxCharacters));
    field->set_text(title);
    field->set_width_chars(40);
    auto* counter = Gtk::make_managed<Gtk::Label>();
    counter->set_name("rename_recording_counter");
    counter->set_halign(Gtk::ALIGN_END);
    Gtk::Button* cancel = nullptr;
    Gtk::Button* save = nullptr;
    Gtk::Box* actions = actionRow(cancel, save, "rename_recording");
    // One check serves the button, the counter and the submit, so they can't disagree. The
    // captured widgets are plain pointers; the handlers using them belong to widgets of the same
    // card.
    const auto evaluate = [field, save, counter, title] {
      const auto accepted = acceptedRecordTitle(field->get_text().raw(), title);
      save->set_sensitive(accepted.has_value());
      counter->set_text(std::to_string(field->get_text_length()) + "/" + std::to_string(kRecordTitleMaxCharacters));
      return accepted;
    };
    // Run once by hand so that Save and the counter are right before the first key press.
    evaluate();
    field->signal_changed().connect([evaluate] { (void)evaluate(); });
    // Enter reaches this even while Save is greyed out, so the text is checked again and a refused
    // one leaves the dialog open.
    const auto submit = [evaluate, complete] {
      if (auto accepted = evaluate()) complete(std::move(*accepted));
    };
    field->signal_activate().connect(submit);
    save->signal_clicked().connect(submit);
    cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
    made.body->pack_start(*field, false, false);
    made.body->pack_start(*counter, false, false);
    made.body->pack_start(*actions, false, false);
    made.card->show_all();
    field->grab_focus();
    return std::unique_ptr<Gtk::Widget>(std::move(made.card));
  };
  return showOverlayDialog<std::string>(context, std::move(builder));
}

platform::Future<std::optional<std::string>> showRenameSpeakerDialog(Gtk::Widget& context, std::int64_t speaker,
                                                                     std::string current) {
  OverlayDialogBuilder<std::string> builder = [speaker, current](OverlayDialogComplete<std::string> complete) {
    Card made = dialogCard("rename_speaker_dialog", "Rename Speaker " + std::to_string(speaker));
    auto* field = Gtk::make_managed<Gtk::Entry>();
    field->set_name("rename_speaker_field");
    field->set_placeholder_text("Enter name (leave empty to clear)");
    field->set_size_request(300, -1);
    field->set_text(current);
    Gtk::Button* cancel = nullptr;
    Gtk::Button* save = nullptr;
    Gtk::Box* actions = actionRow(cancel, save, "rename_speaker");
    // The text goes out as typed, empty included, with no check against the current name.
    const auto submit = [field, complete] { complete(field->get_text().raw()); };
    field->signal_activate().connect(submit);
    save->signal_clicked().connect(submit);
    cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
    made.body->pack_start(*field, false, false);
    made.body->pack_start(*actions, false, false);
    made.card->show_all();
    field->grab_focus();
    return std::unique_ptr<Gtk::Widget>(std::move(made.card));
  };
  return showOverlayDialog<std::string>(context, std::move(builder));
}

platform::Future<std::optional<std::vector<std::string>>> showManageSpeakersDialog(Gtk::Widget& context,
                                                                                   std::vector<std::int64_t> speakers,
                                                                                   std::vector<std::string> current) {
  using Names = std::vector<std::string>;
  OverlayDialogBuilder<Names> builder = [speakers, current](OverlayDialogComplete<Names> complete) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    Card made = dialogCard("manage_speakers_dialog", "Manage speakers");
    auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    rows->set_size_request(360, -1);
    // Shared with the Save handler, which reads the fields long after this builder has returned.
    auto fields = std::make_shared<std::vector<Gtk::Entry*>>();
    for (std::size_t i = 0; i < speakers.size(); ++i) {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      auto* label = makeStyledLabel("Speaker " + std::to_string(speakers[i]), theme.textTheme.labelMedium,
                                    speakerColorOf(speakers[i], theme));
      label->set_size_request(80, -1);
      label->set_xalign(0);
      row->pack_start(*label, false, false);
      auto* field = Gtk::make_managed<Gtk::Entry>();
      field->set_name("manage_speakers_field_" + std::to_string(speakers[i]));
      field->set_placeholder_text("Name (optional)");
      field->set_text(i < current.size() ? current[i] : "");
      row->pack_start(*field, true, true);
      fields->push_back(field);
      rows->pack_start(*row, false, false);
    }
    Gtk::Button* cancel = nullptr;
    Gtk::Button* save = nullptr;
    Gtk::Box* actions = actionRow(cancel, save, "manage_speakers");
    save->signal_clicked().connect([complete, fields] {
      Names names;
      // Empty fields are kept, so entry i of the answer belongs to speakers[i]; with speakers 0
      // and 1 and only the second named, the answer has two entries, the first empty.
      for (Gtk::Entry* field : *fields) names.push_back(field->get_text().raw());
      complete(std::move(names));
    });
    cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
    made.body->pack_start(*rows, false, false);
    made.body->pack_start(*actions, false, false);
    made.card->show_all();
    return std::unique_ptr<Gtk::Widget>(std::move(made.card));
  };
  return showOverlayDialog<Names>(context, std::move(builder));
}

Color speakerColorOf(std::int64_t speaker, const ThemeData& theme) {
  const AppSemanticColors palette = semanticColors(theme);
  const std::optional<std::size_t> slot = speakerPaletteSlot(speaker);
  if (!slot) return palette.gray;
  // Teal is not among the semantic colours; it keeps its one value in both themes.
  const Color teal{0xFF009688};
  // The order of the array is the slot order: slot 0 is blue, 4 is teal, 7 is amber. The slot
  // indexes it unchecked, so speakerPaletteSlot must stay below kSpeakerPaletteSize, and
  // reordering the entries recolours the speakers.
  const Color colors[kSpeakerPaletteSize] = {palette.blue, palette.orange, palette.emerald, palette.violet,
                                             teal,         palette.red,    palette.indigo,  palette.amber};
  return colors[*slot];
}

}  // namespace tessarel
