/*
 * Builds the picker in which a summary prompt is chosen, and the second dialog in which custom
 * instructions are typed. showSummaryPromptPicker puts a SummaryPromptPickerBody into the frame
 * from pickerFrame and awaits the overlay dialog; a click on a prompt card runs the body's
 * callback, which completes that dialog. The body redraws itself from recordSummaryPromptsProvider
 * through a binding. The custom card takes a longer way: chooseCustom spawns runCustom, which
 * awaits promptCustomSummaryInstructions and passes its text on only when there is some. In both
 * dialogs an empty optional means that nothing was chosen.
 */
#include "app/screens/records/summary_prompt_picker.h"

#include <gtkmm/button.h>
#include <gtkmm/grid.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>

#include <utility>
#include <vector>

#include "app/services/records/record_summary_prompts_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {
namespace {

using PromptsValue = platform::AsyncValue<std::vector<std::shared_ptr<RecordSummaryPrompt>>>;

// Four accents come from the semantic palette of the given theme. The other two are chosen here by
// brightness: blueGrey is 0xFF90A4AE in a dark theme and 0xFF607D8B otherwise.
Color accentColor(SummaryPromptAccent accent, const ThemeData& theme) {
  const AppSemanticColors palette = semanticColors(theme);
  const bool dark = theme.brightness == Brightness::dark;
  switch (accent) {
    case SummaryPromptAccent::blue:
      return palette.blue;
    case SummaryPromptAccent::emerald:
      return palette.emerald;
    case SummaryPromptAccent::indigo:
      return palette.indigo;
    case SummaryPromptAccent::amber:
      return palette.amber;
    // Blue grey and deep orange are not semantic colours; these are their usual values, lightened for dark.
    case SummaryPromptAccent::blueGrey:
      return dark ? Color{0xFF90A4AE} : Color{0xFF607D8B};
    case SummaryPromptAccent::deepOrange:
      return dark ? Color{0xFFFF8A65} : Color{0xFFFF5722};
  }
  // Reached only by a value that no case names; blue stands in, so that a colour is returned even
  // then.
  return palette.blue;
}

// Gives the glyph name that promptCard hands to makeColoredIcon. shared breaks out of the switch
// and so gets the same "description" glyph as a value without a case.
std::string iconOf(SummaryPromptIcon icon) {
  switch (icon) {
    case SummaryPromptIcon::summary:
      return "summarize";
    case SummaryPromptIcon::actionItems:
      return "checklist";
    case SummaryPromptIcon::clientBrief:
      return "person";
    case SummaryPromptIcon::shared:
      break;
  }
  return "description";
}

// Returns a managed button, owned by the container it is later placed in. name is also the stem
// for the labels inside: summary_prompt_card_0 holds summary_prompt_card_0_title and, where shown,
// the same stem with _description and _default. With custom set, the face, border and icon square
// take neutral theme colours, and accent would colour only the "Default" chip.
Gtk::Button* promptCard(const std::string& name, const std::string& icon, Color accent, Color iconColor,
                        const std::string& title, const std::string& description, bool isDefault, bool custom) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  auto* face = Gtk::make_managed<DecoratedBox>(BoxDecoration{
      .color = custom ? theme.colorScheme.surfaceContainerLow : theme.colorScheme.surface,
      .border =
          BoxBorder{.color = custom ? theme.colorScheme.outline.withOpacity(0.5) : theme.colorScheme.outlineVariant,
                    .width = 1},
      .radius = BorderRadius::circular(16)});
  // DecoratedBox paints its face inside its border width again, so the room inside comes from margins.
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  inner->set_margin_start(14);
  inner->set_margin_end(14);
  inner->set_margin_top(14);
  inner->set_margin_bottom(14);
  face->pack_start(*inner, true, true);
  // The width is left to the grid (-1), while 110 is a minimum height, so a card with more text
  // can grow taller.
  face->set_size_request(-1, 110);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  auto* square = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = custom ? theme.colorScheme.surfaceContainerHighest : accent.withOpacity(0.14),
                    .radius = BorderRadius::circular(12)});
  square->set_size_request(40, 40);
  auto* glyph = makeColoredIcon(icon, 20, iconColor);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  square->pack_start(*glyph, true, true);
  row->pack_start(*square, false, false);
  auto* heading = makeStyledLabel(title, theme.textTheme.titleSmall, theme.colorScheme.onSurface, name + "_title");
  // GTK applies the line limit only to a label that both wraps and ellipsizes, so these three
  // settings belong together: a title that needs more than two lines ends in an ellipsis.
  heading->set_line_wrap(true);
  heading->set_lines(2);
  heading->set_ellipsize(Pango::ELLIPSIZE_END);
  heading->set_xalign(0);
  row->pack_start(*heading, true, true);
  if (isDefault) {
    auto* chip = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.color = accent.withOpacity(0.14), .radius = BorderRadius::circular(999)});
    auto* word = makeStyledLabel("Default", theme.textTheme.labelSmall, accent, name + "_default");
    word->set_margin_start(8);
    word->set_margin_end(8);
    word->set_margin_top(3);
    word->set_margin_bottom(3);
    chip->pack_start(*word, false, false);
    chip->set_valign(Gtk::ALIGN_START);
    row->pack_start(*chip, false, false);
  }
  inner->pack_start(*row, false, false);
  // Without a description no label is added, so the card does not spend the box's spacing on a
  // blank line.
  if (!description.empty()) {
    auto* text = makeStyledLabel(description, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant,
                                 name + "_description");
    text->set_line_wrap(true);
    text->set_lines(4);
    text->set_ellipsize(Pango::ELLIPSIZE_END);
    text->set_xalign(0);
    text->set_justify(Gtk::JUSTIFY_LEFT);
    text->set_halign(Gtk::ALIGN_START);
    inner->pack_start(*text, false, false);
  }
  button->add(*face);
  return button;
}

// card owns the whole widget tree, and body is a plain pointer to a managed box inside it, valid
// only while card lives. Moving card does not disturb body, because the widgets themselves stay
// where they are in memory.
struct Frame {
  std::unique_ptr<DecoratedBox> card;
  Gtk::Box* body = nullptr;
};

// Builds the title row with its close button and, below it, an empty body for the caller to fill.
// A page stretches over the room it gets and has square corners; a dialog asks for 720 by 640 and
// has rounded ones.
Frame pickerFrame(bool page, const std::string& title, const std::function<void()>& close) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto card = std::make_unique<DecoratedBox>(BoxDecoration{
      .color = theme.colorScheme.surface, .radius = page ? BorderRadius::circular(0) : AppShape::xlBorder});
  card->set_name(page ? "summary_prompt_picker_page" : "summary_prompt_picker_dialog");
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  if (page) {
    card->set_halign(Gtk::ALIGN_FILL);
    card->set_valign(Gtk::ALIGN_FILL);
  } else {
    card->set_size_request(720, 640);
  }
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_margin_start(16);
  header->set_margin_top(16);
  header->set_margin_end(8);
  auto* heading =
      makeStyledLabel(title, theme.textTheme.titleLarge, theme.colorScheme.onSurface, "summary_prompt_picker_title");
  heading->set_xalign(0);
  header->pack_start(*heading, true, true);
  auto* closeButton = makeIconButton("summary_prompt_picker_close", "close", "Close");
  // The connection stores its own copy of close, so the reference passed in need not outlive this
  // call.
  closeButton->signal_clicked().connect(close);
  header->pack_start(*closeButton, false, false);
  card->pack_start(*header, false, false);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  card->pack_start(*body, true, true);
  return {std::move(card), body};
}

}  // namespace

// columns must be above zero, since rebuild divides by it; showSummaryPromptPicker passes 1 or 2.
// The constructor adds no content itself: that comes from rebuild, which the binding runs. The
// callback ignores the value it is given because rebuild reads the provider again.
SummaryPromptPickerBody::SummaryPromptPickerBody(platform::ProviderContainer& container, int columns,
                                                 std::function<void(SummaryPromptChoice)> onSelected)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      columns_(columns),
      onSelected_(std::move(onSelected)) {
  set_name("summary_prompt_picker_body");
  platform::bindProvider(*this, container_, recordSummaryPromptsProvider, [this](const PromptsValue&) { rebuild(); });
}

SummaryPromptPickerBody::~SummaryPromptPickerBody() = default;

// Drops the present children and builds one of three contents from the provider's state. An error
// counts only once loading has ended: during a retry after a failure, the prompts still held are
// shown if there are any, else the spinner. As the scroller is new each time, an update also
// returns the list to its top.
void SummaryPromptPickerBody::rebuild() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const PromptsValue& prompts = container_.read(recordSummaryPromptsProvider);
  discardChildren(*this);
  if (prompts.hasError() && !prompts.isLoading()) {
    auto* text = makeStyledLabel(kSummaryPromptsLoadFailedPrefix + prompts.error()->message(),
                                 theme.textTheme.bodyMedium, theme.colorScheme.error, "summary_prompt_picker_error");
    text->set_justify(Gtk::JUSTIFY_CENTER);
    text->set_line_wrap(true);
    text->set_margin_top(16);
    text->set_margin_bottom(16);
    text->set_margin_start(16);
    text->set_margin_end(16);
    text->set_valign(Gtk::ALIGN_CENTER);
    pack_start(*text, true, true);
  } else if (!prompts.value()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("summary_prompt_picker_loading");
    spinner->set_size_request(32, 32);
    spinner->set_margin_top(24);
    spinner->set_margin_bottom(24);
    spinner->start();
    pack_start(*spinner, true, true);
  } else {
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    // With no sideways scrolling the cards have to fit the width, where their labels wrap; only
    // the height scrolls.
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_row_spacing(12);
    grid->set_column_spacing(12);
    grid->set_column_homogeneous(true);
    grid->set_border_width(16);
    const auto& list = *prompts.value();
    std::size_t index = 0;
    // Fills the grid row by row and then advances index, which the loop below also uses for names.
    // With two columns, index 3 goes to column 3 % 2 = 1 and row 3 / 2 = 1; with one column the
    // row is simply the index.
    const auto place = [this, grid, &index](Gtk::Widget& card) {
      card.set_hexpand(true);
      grid->attach(card, static_cast<int>(index % static_cast<std::size_t>(columns_)),
                   static_cast<int>(index / static_cast<std::size_t>(columns_)));
      ++index;
    };
    for (const auto& prompt : list) {
      // A null entry is skipped before index moves, so names and cells have no gaps: for a prompt,
      // a null and a prompt, the second card is summary_prompt_card_1. summaryPromptVisual gets
      // this count too, not the position in the list.
      if (!prompt) continue;
      const SummaryPromptVisual visual = summaryPromptVisual(prompt->name, index);
      const Color accent = accentColor(visual.accent, theme);
      auto* card = promptCard("summary_prompt_card_" + std::to_string(index), iconOf(visual.icon), accent, accent,
                              summaryPromptTitle(*prompt), prompt->description,
                              prompt->name == kDefaultSummaryPromptName, false);
      // The handler holds its own copy of the prompt, so a click does not depend on the list this
      // loop is reading, which may have been replaced by then.
      card->signal_clicked().connect([this, chosen = *prompt] { onSelected_(chosen); });
      place(*card);
    }
    // This card takes the cell after the last prompt and is there even when the list is empty, so
    // custom instructions can be given without any predefined prompt.
    auto* custom = promptCard("summary_prompt_custom", "edit_note", theme.colorScheme.onSurfaceVariant,
                              theme.colorScheme.onSurfaceVariant, "Custom instructions",
                              "Write your own brief — tone, focus, length, anything.", false, true);
    custom->signal_clicked().connect([this] { chooseCustom(); });
    place(*custom);
    scroller->add(*grid);
    pack_start(*scroller, true, true);
  }
  // GTK 3 widgets start hidden, so each rebuild has to show the children it has just added.
  show_all();
}

// The coroutine runs under scope_ and carries its token, which ties the wait for the instructions
// to this widget.
void SummaryPromptPickerBody::chooseCustom() { platform::spawn(scope_, runCustom(this, scope_.token())); }

// A static coroutine that gets the widget as self and keeps the token in its own frame, so that it
// can test for cancellation on resuming without going through the widget.
platform::Future<void> SummaryPromptPickerBody::runCustom(SummaryPromptPickerBody* self,
                                                          platform::CancellationToken token) {
  platform::Future<std::optional<std::string>> asking = promptCustomSummaryInstructions(*self);
  const std::optional<std::string> text = co_await asking;
  // The token has to be tested before self is used again, for the widget may be gone when the wait
  // ends. Without text the callback is not called, which leaves the picker open for another
  // choice.
  if (token.isCancelled() || !text) co_return;
  self->onSelected_(*text);
}

// The layout is settled once, before the dialog opens: page decides the frame, the placement and
// the number of columns together. The builder holds container by reference, so container must
// outlive the picker.
platform::Future<SummaryPromptChoice> showSummaryPromptPicker(Gtk::Widget& context,
                                                              platform::ProviderContainer& container, bool regenerate) {
  const bool page = isMobile(context);
  const std::string title = regenerate ? "Regenerate summary" : "Generate summary";
  OverlayDialogBuilder<SummaryPromptChoice> builder = [&container, page,
                                                       title](OverlayDialogComplete<SummaryPromptChoice> complete) {
    Frame frame = pickerFrame(page, title, [complete] { complete(std::nullopt); });
    frame.body->pack_start(*Gtk::make_managed<SummaryPromptPickerBody>(
                               container, page ? 1 : 2, [complete](SummaryPromptChoice choice) { complete(choice); }),
                           true, true);
    frame.card->show_all();
    return std::unique_ptr<Gtk::Widget>(std::move(frame.card));
  };
  OverlayDialogOptions options;
  if (page) options.placement = OverlayDialogPlacement::anchored;
  platform::Future<std::optional<SummaryPromptChoice>> showing =
      showOverlayDialog<SummaryPromptChoice>(context, std::move(builder), options);
  const std::optional<SummaryPromptChoice> choice = co_await showing;
  // An empty optional, as the close button gives, turns into a default SummaryPromptChoice. That
  // holds std::monostate, the first alternative, so callers have a single variant to test.
  co_return choice ? *choice : SummaryPromptChoice{};
}

// Hands back the future of showOverlayDialog directly. The card's widgets are managed and go with
// the card, which is why the handlers can hold field as a plain pointer.
platform::Future<std::optional<std::string>> promptCustomSummaryInstructions(Gtk::Widget& context) {
  OverlayDialogBuilder<std::string> builder = [](OverlayDialogComplete<std::string> complete) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    auto card =
        std::make_unique<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surface, .radius = AppShape::xlBorder});
    card->set_name("custom_instructions_dialog");
    card->set_orientation(Gtk::ORIENTATION_VERTICAL);
    card->set_spacing(12);
    card->set_border_width(20);
    card->pack_start(*makeStyledLabel("Custom instructions", theme.textTheme.titleLarge, theme.colorScheme.onSurface),
                     false, false);
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_size_request(460, 96);
    scroller->set_shadow_type(Gtk::SHADOW_IN);
    auto* field = Gtk::make_managed<Gtk::TextView>();
    field->set_name("custom_instructions_field");
    field->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    // A GTK 3 text view has no placeholder text, so the hint is given as a tooltip and as the
    // accessible name.
    field->set_tooltip_text("Describe how you want the summary written…");
    field->get_accessible()->set_name("Describe how you want the summary written…");
    scroller->add(*field);
    card->pack_start(*scroller, true, true);
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    actions->set_halign(Gtk::ALIGN_END);
    auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
    cancel->set_name("custom_instructions_cancel");
    cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
    auto* generate = Gtk::make_managed<Gtk::Button>("Generate");
    generate->set_name("custom_instructions_generate");
    generate->get_style_context()->add_class("suggested-action");
    generate->signal_clicked().connect([complete, field] {
      // The text is trimmed before the test, so "  Keep it short  " completes with "Keep it
      // short", while spaces alone complete with nothing, just as "Cancel" does.
      const std::string typed = field->get_buffer()->get_text();
      const std::string text(trimText(typed));
      if (text.empty()) {
        complete(std::nullopt);
      } else {
        complete(text);
      }
    });
    actions->pack_start(*cancel, false, false);
    actions->pack_start(*generate, false, false);
    card->pack_start(*actions, false, false);
    card->show_all();
    field->grab_focus();
    return std::unique_ptr<Gtk::Widget>(std::move(card));
  };
  return showOverlayDialog<std::string>(context, std::move(builder));
}

}  // namespace tessarel
