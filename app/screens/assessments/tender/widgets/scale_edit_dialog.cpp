/*
 * Shows a card over the window where a drawing scale and a paper format are set, and hands the
 * pair back through a future. showScaleEditDialog makes a ScaleForm, and buildCard fills its
 * pointers while it lays out the widgets. The entry's text is the one source for the denominator:
 * a chip writes into it, and the chips are then lit from it. Apply puts that text and the chosen
 * format through plain functions that touch no widget, and completes only when they find no
 * problem.
 */
#include "app/screens/assessments/tender/widgets/scale_edit_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/services/measurement/measurement_scale.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// The least width of the column, its margins not counted; the height follows the content.
constexpr int kCardWidth = 360;
constexpr const char* kName = "scale_edit_dialog";

std::string partName(std::string_view part) {
  std::string name = "scale_edit_dialog_";
  name.append(part);
  return name;
}

// `name` is the part after the prefix: "title" gives a label named "scale_edit_dialog_title".
// halign places the label at the start of its space, xalign keeps the text left inside the label's
// own width.
Gtk::Label* leftLabel(const std::string& name) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(partName(name));
  label->set_halign(Gtk::ALIGN_START);
  label->set_xalign(0);
  return label;
}

// The fields of one open dialog. Its widgets belong to the card; the handlers that reach them are connected on the
// card's own widgets, so they go with it.
struct ScaleForm {
  // Null until buildCard has run, which is how showScaleEditDialog tells that there is an entry to
  // focus.
  Gtk::Entry* field = nullptr;
  Gtk::ComboBoxText* format = nullptr;
  Gtk::Label* fieldError = nullptr;
  Gtk::Label* formatError = nullptr;
  std::vector<std::pair<int, Gtk::ToggleButton*>> chips;
  // True while showChosenChip sets the chips, because set_active emits clicked when it changes a
  // toggle button. Without it, going from 100 to 200 would turn chip 100 off, run its click
  // handler and put "100" back into the entry.
  bool syncing = false;

  void showChosenChip() {
    syncing = true;
    for (const auto& [choice, chip] : chips) chip->set_active(isScaleChoiceSelected(field->get_text().raw(), choice));
    syncing = false;
  }

  // GTK gives an empty id while no row is active. It becomes nullopt here, so that the checks see
  // a missing choice and not a format with an empty name.
  [[nodiscard]] std::optional<std::string> chosenFormat() const {
    const Glib::ustring id = format->get_active_id();
    return id.empty() ? std::nullopt : std::optional<std::string>(id.raw());
  }

  // Sets both labels on every call, so a message from an earlier Apply goes once its problem is
  // solved.
  void showProblems(const ScaleEditProblems& problems) const {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    for (const auto& [label, message] :
         {std::pair{fieldError, &problems.denominator}, std::pair{formatError, &problems.format}}) {
      if (*message) {
        label->set_markup(styledText(**message, theme.textTheme.bodySmall, theme.colorScheme.error));
        label->show();
      } else {
        label->hide();
      }
    }
  }
};

Gtk::Label* scaleEditErrorLabel(const std::string& name) {
  Gtk::Label* label = leftLabel(name);
  label->set_margin_top(4);
  label->set_line_wrap(true);
  // Keeps the card's show_all from showing the label while it has no text; the show() in
  // showProblems still works.
  label->set_no_show_all(true);
  return label;
}

// Fills `form` as the widgets are made. The handlers share ownership of the form, while the form
// holds plain pointers to the widgets, so the two do not keep each other alive. `startFormat` must
// be a key and not an item's label, as it is looked up among the ids.
std::unique_ptr<Gtk::Widget> buildCard(const std::shared_ptr<ScaleForm>& form, const std::string& startText,
                                       const std::optional<std::string>& startFormat, bool cancellable,
                                       const OverlayDialogComplete<ScaleEditResult>& complete) {
  auto card = std::make_unique<DecoratedBox>(BoxDecoration{});
  card->set_name(kName);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->set_size_request(kCardWidth, -1);
  // The box places its child over the border that its shadow takes, inside which the card is drawn.
  const int shadow = shadowExtent(dec(ThemeStyleProvider::currentTheme()).cardElevated());
  column->set_margin_start(shadow + 24);
  column->set_margin_end(shadow + 24);
  column->set_margin_top(shadow + 20);
  column->set_margin_bottom(shadow + 16);

  Gtk::Label* title = leftLabel("title");
  Gtk::Label* help = leftLabel("help");
  help->set_margin_top(8);
  help->set_line_wrap(true);
  Gtk::Label* fieldLabel = leftLabel("denominator_label");
  fieldLabel->set_margin_top(16);
  fieldLabel->set_margin_bottom(4);

  auto* fieldRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  Gtk::Label* prefix = leftLabel("prefix");
  form->field = Gtk::make_managed<Gtk::Entry>();
  form->field->set_name(partName("denominator"));
  form->field->set_placeholder_text("100");
  form->field->set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  form->field->set_text(startText);
  fieldRow->pack_start(*prefix, Gtk::PACK_SHRINK);
  fieldRow->pack_start(*form->field, Gtk::PACK_EXPAND_WIDGET);

  auto* chipRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  chipRow->set_margin_top(12);
  for (const int choice : kScaleChoices) {
    // This text goes into the entry on a click, and isScaleChoiceSelected compares with the same
    // std::to_string result, so a clicked chip matches exactly.
    const std::string number = std::to_string(choice);
    auto* chip = Gtk::make_managed<Gtk::ToggleButton>("1:" + number);
    chip->set_name(partName("chip_" + number));
    chip->get_style_context()->add_class("chip");
    chip->set_focus_on_click(false);
    chip->signal_clicked().connect([form, number] {
      if (form->syncing) return;
      form->field->set_text(number);
      // The same text again changes nothing in the entry, yet the click took the chip's state away.
      form->showChosenChip();
    });
    chipRow->pack_start(*chip, Gtk::PACK_SHRINK);
    form->chips.emplace_back(choice, chip);
  }
  // Runs for typed text as well as for a chip's set_text: typing 200 lights chip 200, and going on
  // to 2000 puts it out.
  form->field->signal_changed().connect([form] { form->showChosenChip(); });
  form->fieldError = scaleEditErrorLabel("denominator_error");
  form->formatError = scaleEditErrorLabel("paper_format_error");

  Gtk::Label* formatLabel = leftLabel("paper_format_label");
  formatLabel->set_margin_top(16);
  formatLabel->set_margin_bottom(4);
  form->format = Gtk::make_managed<Gtk::ComboBoxText>();
  form->format->set_name(partName("paper_format"));
  // The key is the row's id and the label is only what it shows, so chosenFormat gives "A1"
  // without the size.
  for (const std::string& format : paperFormatKeys()) form->format->append(format, paperFormatItemLabel(format));
  if (startFormat) form->format->set_active_id(*startFormat);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  actions->set_margin_top(24);
  if (cancellable) {
    auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
    cancel->set_name(partName("cancel"));
    cancel->set_relief(Gtk::RELIEF_NONE);
    cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
    actions->pack_start(*cancel, Gtk::PACK_SHRINK);
  }
  auto* apply = Gtk::make_managed<Gtk::Button>("Apply");
  apply->set_name(partName("apply"));
  apply->get_style_context()->add_class("suggested-action");
  apply->signal_clicked().connect([form, complete] {
    // The problems are shown before the result is read, so an Apply that succeeds also clears old
    // messages. With "0" in the entry and no format chosen, both messages appear and the dialog
    // stays open.
    const ScaleEditProblems problems = scaleEditProblems(form->field->get_text().raw(), form->chosenFormat());
    form->showProblems(problems);
    // Completing comes last, as it may take the card down; the handler touches no widget after it.
    if (std::optional<ScaleEditResult> result = readScaleEdit(form->field->get_text().raw(), form->chosenFormat())) {
      complete(std::move(result));
    }
  });
  actions->pack_start(*apply, Gtk::PACK_SHRINK);

  // These labels get their text here and nowhere else, since the markup carries the theme's style
  // and colour along with the words. The card is captured as a plain pointer because its ownership
  // passes to the caller on return.
  const auto paint = [shown = card.get(), title, help, fieldLabel, prefix, formatLabel](const ThemeData& theme) {
    const ColorScheme& scheme = theme.colorScheme;
    shown->setDecoration(dec(theme).cardElevated());
    title->set_markup(styledText("Set Drawing Scale", theme.textTheme.titleLarge, scheme.onSurface));
    help->set_markup(
        styledText("1mm on paper = scale value in real world.", theme.textTheme.bodySmall, scheme.onSurfaceVariant));
    fieldLabel->set_markup(styledText("Scale denominator", theme.textTheme.labelMedium, scheme.onSurfaceVariant));
    prefix->set_markup(styledText("1:", theme.textTheme.bodyLarge, scheme.onSurface));
    formatLabel->set_markup(styledText("Paper format", theme.textTheme.labelMedium, scheme.onSurfaceVariant));
  };
  followScreenTheme(*card, paint);

  column->pack_start(*title, Gtk::PACK_SHRINK);
  column->pack_start(*help, Gtk::PACK_SHRINK);
  column->pack_start(*fieldLabel, Gtk::PACK_SHRINK);
  column->pack_start(*fieldRow, Gtk::PACK_SHRINK);
  column->pack_start(*form->fieldError, Gtk::PACK_SHRINK);
  column->pack_start(*chipRow, Gtk::PACK_SHRINK);
  column->pack_start(*formatLabel, Gtk::PACK_SHRINK);
  column->pack_start(*form->format, Gtk::PACK_SHRINK);
  column->pack_start(*form->formatError, Gtk::PACK_SHRINK);
  column->pack_start(*actions, Gtk::PACK_SHRINK);
  card->pack_start(*column, Gtk::PACK_SHRINK);
  // Lights the chip for the start text, which was set before the changed handler was connected.
  form->showChosenChip();
  card->show_all();
  return card;
}

}  // namespace

std::string scaleDenominatorText(std::optional<double> denominator) {
  return denominator ? formatFixed(*denominator, 0) : std::string();
}

bool isScaleChoiceSelected(std::string_view fieldText, int choice) { return fieldText == std::to_string(choice); }

std::string paperFormatItemLabel(std::string_view format) {
  const std::optional<Size2D> size = paperFormatSize(format);
  // A format without a known size is labelled with its bare key.
  if (!size) return std::string(format);
  return std::string(format) + "  (" + formatWhole(size->width) + " x " + formatWhole(size->height) + " mm)";
}

ScaleEditProblems scaleEditProblems(std::string_view fieldText, const std::optional<std::string>& format) {
  ScaleEditProblems problems;
  const std::optional<double> denominator = parseDecimalDouble(fieldText);
  // Written as "not above 0" so that a NaN is refused too; a test for `<= 0` would let it through.
  // The upper bound is inclusive: 1000000 passes, 1000001 does not.
  if (!denominator || !(*denominator > 0)) {
    problems.denominator = "Enter a number above 0";
  } else if (*denominator > kLargestScaleDenominator) {
    problems.denominator = "Enter a number up to 1,000,000";
  }
  // Checked apart from the denominator, so that one Apply can report both problems.
  if (!format) problems.format = "Choose a paper format";
  return problems;
}

std::optional<ScaleEditResult> readScaleEdit(std::string_view fieldText, std::optional<std::string> format) {
  // Past this check the text is known to parse and the format to be set, which both dereferences
  // below rely on.
  if (scaleEditProblems(fieldText, format).any()) return std::nullopt;
  return ScaleEditResult{.denominator = *parseDecimalDouble(fieldText), .format = std::move(*format)};
}

platform::Future<std::optional<ScaleEditResult>> showScaleEditDialog(Gtk::Widget& context,
                                                                     std::optional<double> currentDenominator,
                                                                     std::optional<std::string> currentPaperFormat,
                                                                     bool cancellable) {
  // Shared, because the builder fills the form while this function still needs it for the focus.
  auto form = std::make_shared<ScaleForm>();
  OverlayDialogBuilder<ScaleEditResult> builder = [form, startText = scaleDenominatorText(currentDenominator),
                                                   startFormat = paperFormatKey(currentPaperFormat),
                                                   cancellable](OverlayDialogComplete<ScaleEditResult> complete) {
    return buildCard(form, startText, startFormat, cancellable, complete);
  };
  platform::Future<std::optional<ScaleEditResult>> shown =
      showOverlayDialog<ScaleEditResult>(context, std::move(builder), {.barrierDismissible = cancellable});
  // Built and in the window now, unless there was no overlay to show it in.
  if (form->field) form->field->grab_focus();
  // Nothing of the dialog is touched after this: its widgets are gone once it has closed.
  co_return co_await shown;
}

}  // namespace tessarel
