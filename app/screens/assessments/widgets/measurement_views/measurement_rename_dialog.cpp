/*
 * Shows the small text dialogs of the measuring views: three that rename something and one that
 * asks for an AI measurement. Each public function fills a FieldsDialog, and showFieldsDialog puts
 * the card made by buildCard over the window and focuses its first field. Card and caller share a
 * FieldsForm, through which the entries are found again for the focus and for reading the answer.
 * The buttons and Enter end the dialog through one completion callback, and the public functions
 * turn its list of texts into their own result.
 */
#include "app/screens/assessments/widgets/measurement_views/measurement_rename_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/services/measurement/measurement_entry.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

constexpr int kCardWidth = 340;

// One text field of a dialog.
struct DialogField {
  std::string label;
  // Shown as the placeholder, so it is seen only while the field is empty.
  std::string hint;
  std::string text;
};

// What differs between the measurement dialogs; each completes with its fields' texts without surrounding blanks.
struct FieldsDialog {
  // Prefix of the part names: "measurement_rename_dialog" with the part "title" gives
  // "measurement_rename_dialog_title".
  std::string name;
  std::string title;
  // Left empty, the card gets no intro label at all.
  std::string intro;
  std::vector<DialogField> fields;
  // The button's text also decides its name: "Save" gives the suffix "save", any other text
  // "confirm".
  std::string confirm;
  // Enter in a field confirms; else only the button does.
  bool confirmOnEnter = true;
};

// The card's fields, reached only while the card is being shown to give the first the focus; the card owns them.
struct FieldsForm {
  // In the order of FieldsDialog::fields, which is therefore also the order of the texts in the
  // answer.
  std::vector<Gtk::Entry*> fields;
};

using Texts = std::vector<std::string>;

// Makes a label without text; the theme callback in buildCard fills it in, since the markup
// carries theme colours.
Gtk::Label* leftLabel(const std::string& name) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_halign(Gtk::ALIGN_START);
  label->set_xalign(0);
  label->set_line_wrap(true);
  return label;
}

// Builds the card and adds its entries to `form`, which must come in empty because the entries are
// appended. `complete` is copied into the handlers, which run long after this call has returned.
std::unique_ptr<Gtk::Widget> buildCard(const std::shared_ptr<FieldsForm>& form, const FieldsDialog& dialog,
                                       const OverlayDialogComplete<Texts>& complete) {
  // Holds `dialog` by reference and so may be used only while the card is being built, never in a
  // signal handler.
  const auto part = [&dialog](const std::string& suffix) { return dialog.name + "_" + suffix; };
  auto card = std::make_unique<DecoratedBox>(BoxDecoration{});
  card->set_name(dialog.name);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->set_size_request(kCardWidth, -1);
  // The margins grow by the extent of the card's shadow so that it has room around the visible
  // card: an extent of 10 would make the side margins 34.
  const int shadow = shadowExtent(dec(ThemeStyleProvider::currentTheme()).cardElevated());
  column->set_margin_start(shadow + 24);
  column->set_margin_end(shadow + 24);
  column->set_margin_top(shadow + 20);
  column->set_margin_bottom(shadow + 16);

  Gtk::Label* title = leftLabel(part("title"));
  column->pack_start(*title, Gtk::PACK_SHRINK);
  Gtk::Label* intro = nullptr;
  if (!dialog.intro.empty()) {
    intro = leftLabel(part("intro"));
    intro->set_max_width_chars(40);
    intro->set_margin_top(12);
    column->pack_start(*intro, Gtk::PACK_SHRINK);
  }
  std::vector<Gtk::Label*> fieldLabels;
  // Reads the entries when called, not now, so the answer holds what was typed last. The entries'
  // handlers share ownership of the form, but the form holds only plain pointers back, so no cycle
  // keeps them alive.
  const auto texts = [form] {
    Texts values;
    for (Gtk::Entry* field : form->fields) values.emplace_back(trimText(field->get_text().raw()));
    return values;
  };
  for (std::size_t index = 0; index < dialog.fields.size(); ++index) {
    // The first field has no number and later ones count from 2: index 0 gives "field", index 1
    // gives "field_2".
    const std::string suffix = index == 0 ? "field" : "field_" + std::to_string(index + 1);
    Gtk::Label* fieldLabel = leftLabel(part(suffix + "_label"));
    fieldLabel->set_margin_top(16);
    fieldLabel->set_margin_bottom(4);
    auto* field = Gtk::make_managed<Gtk::Entry>();
    field->set_name(part(suffix));
    field->set_placeholder_text(dialog.fields[index].hint);
    field->set_text(dialog.fields[index].text);
    if (dialog.confirmOnEnter) field->signal_activate().connect([complete, texts] { complete(texts()); });
    form->fields.push_back(field);
    fieldLabels.push_back(fieldLabel);
    column->pack_start(*fieldLabel, Gtk::PACK_SHRINK);
    column->pack_start(*field, Gtk::PACK_SHRINK);
  }

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  actions->set_margin_top(24);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name(part("cancel"));
  cancel->set_relief(Gtk::RELIEF_NONE);
  // None means dismissed, which differs from a confirmed dialog with blank fields: that one gives
  // a list of empty strings.
  cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
  auto* confirm = Gtk::make_managed<Gtk::Button>(dialog.confirm);
  confirm->set_name(part(dialog.confirm == "Save" ? "save" : "confirm"));
  confirm->get_style_context()->add_class("suggested-action");
  confirm->signal_clicked().connect([complete, texts] { complete(texts()); });
  actions->pack_start(*cancel, Gtk::PACK_SHRINK);
  actions->pack_start(*confirm, Gtk::PACK_SHRINK);
  column->pack_start(*actions, Gtk::PACK_SHRINK);

  // The title, intro and field labels get their text only here, and again with the new colours
  // when the theme changes. `dialog` is copied because the callback outlives this call, and
  // `intro` is null when there is no intro text.
  followScreenTheme(*card, [shown = card.get(), title, intro, fieldLabels, dialog](const ThemeData& theme) {
    const ColorScheme& scheme = theme.colorScheme;
    shown->setDecoration(dec(theme).cardElevated());
    title->set_markup(styledText(dialog.title, theme.textTheme.titleLarge, scheme.onSurface));
    if (intro) intro->set_markup(styledText(dialog.intro, theme.textTheme.bodyMedium, scheme.onSurfaceVariant));
    for (std::size_t index = 0; index < fieldLabels.size(); ++index) {
      fieldLabels[index]->set_markup(
          styledText(dialog.fields[index].label, theme.textTheme.labelMedium, scheme.onSurfaceVariant));
    }
  });
  card->pack_start(*column, Gtk::PACK_SHRINK);
  card->show_all();
  return card;
}

// Not a coroutine: the card is requested and the focus set before it returns, and only the answer
// comes later. The builder holds copies of `form` and `dialog`, so neither depends on this frame.
platform::Future<std::optional<Texts>> showFieldsDialog(Gtk::Widget& context, FieldsDialog dialog) {
  auto form = std::make_shared<FieldsForm>();
  OverlayDialogBuilder<Texts> builder = [form, dialog](OverlayDialogComplete<Texts> complete) {
    return buildCard(form, dialog, complete);
  };
  platform::Future<std::optional<Texts>> shown = showOverlayDialog<Texts>(context, std::move(builder));
  // The builder fills the form, so the entries exist only once showOverlayDialog has run it;
  // without any there is nothing to focus.
  if (!form->fields.empty()) {
    form->fields.front()->grab_focus();
    // Selects the whole text, so that typing replaces the old name.
    form->fields.front()->select_region(0, -1);
  }
  return shown;
}

// The one field's text, none when the dialog was dismissed or nothing but blanks was typed.
platform::Future<std::optional<std::string>> singleText(platform::Future<std::optional<Texts>> shown) {
  const std::optional<Texts> texts = co_await shown;
  // The texts arrive trimmed, so a field of three blanks is an empty string here and counts as no
  // answer, while " Wall " arrives as "Wall".
  if (!texts || texts->empty() || texts->front().empty()) co_return std::nullopt;
  co_return texts->front();
}

}  // namespace

platform::Future<std::optional<std::string>> showMeasurementRenameDialog(Gtk::Widget& context,
                                                                         const MeasurementEntry& entry) {
  // The name and label are copied into the dialog before this returns, so `entry` need not live
  // until the answer comes.
  return singleText(showFieldsDialog(context, FieldsDialog{.name = "measurement_rename_dialog",
                                                           .title = "Rename Measurement",
                                                           .fields = {{"Name", entry.label, entry.shownName()}},
                                                           .confirm = "Save"}));
}

platform::Future<std::optional<std::string>> showAgentAnnotationRenameDialog(Gtk::Widget& context, std::string label) {
  return singleText(showFieldsDialog(context, FieldsDialog{.name = "agent_annotation_rename_dialog",
                                                           .title = "Rename Annotation",
                                                           .fields = {{"Label", "", std::move(label)}},
                                                           .confirm = "Save"}));
}

// Awaits the dialog itself rather than through singleText, which would turn an empty name into
// none and make it look like a dismissal.
platform::Future<std::optional<std::string>> showPageMeasurementRenameDialog(Gtk::Widget& context, std::string label) {
  platform::Future<std::optional<Texts>> shown =
      showFieldsDialog(context, FieldsDialog{.name = "page_measurement_rename_dialog",
                                             .title = "Rename Measurement",
                                             .fields = {{"Name", "e.g. Kitchen wall", std::move(label)}},
                                             .confirm = "Apply"});
  // Blanks are an answer here: they take the name away.
  const std::optional<Texts> texts = co_await shown;
  // Only a dismissal gives none; an emptied field passes on as an empty string.
  if (!texts || texts->empty()) co_return std::nullopt;
  co_return texts->front();
}

platform::Future<std::optional<MeasureWithAIRequest>> showMeasureWithAIDialog(Gtk::Widget& context,
                                                                              std::string scaleReference) {
  platform::Future<std::optional<Texts>> shown = showFieldsDialog(
      context,
      FieldsDialog{.name = "measure_with_ai_dialog",
                   .title = "Measure with AI",
                   .intro = "The AI will analyze this image and detect measurements. Results will appear in the "
                            "measurement overlay.",
                   .fields = {{"What to measure (optional)", "e.g. room dimensions, wall height", ""},
                              {"Scale reference (optional)", "e.g. 1:100 A1", std::move(scaleReference)}},
                   .confirm = "Analyze",
                   .confirmOnEnter = false});
  const std::optional<Texts> texts = co_await shown;
  // Two fields were given, so a confirmed answer has two texts; the check guards the indexing
  // below.
  if (!texts || texts->size() != 2) co_return std::nullopt;
  // The positions follow the order of the fields above: swapping those without these would swap
  // prompt and scale.
  co_return MeasureWithAIRequest{.userPrompt = (*texts)[0], .scaleReference = (*texts)[1]};
}

}  // namespace tessarel
