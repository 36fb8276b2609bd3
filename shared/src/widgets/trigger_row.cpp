/*
 * Builds the row that presents one trigger and the dialog that edits it. The row ends in a spinner
 * while busy, otherwise in a menu of the actions it was given. showTriggerEditDialog takes a width
 * from the surrounding overlay and passes showOverlayDialog a builder that calls editCard; Cancel
 * completes the dialog with nothing, Save with a result. The timing part is a TriggerCadenceField:
 * picks of a unit or cadence are reported through callbacks into a shared EditState, while the
 * delay's text is read from the field at Save.
 */
#include "shared/src/widgets/trigger_row.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/entry.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/overlay.h>
#include <gtkmm/popover.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/triggers/models/agent_trigger_delay_unit.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/segmented_choice.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

constexpr int kMenuIconSize = 18;
constexpr int kRowIconSize = 20;
constexpr int kDialogPadding = 20;
// A dialog narrower than this keeps less padding, so that the delay's units still fit beside each other.
constexpr int kNarrowDialogWidth = 360;
constexpr int kNarrowDialogPadding = 14;
constexpr int kDelayFieldWidth = 96;
// Compared with the width left inside the dialog's padding, not with the dialog's own width.
constexpr int kTimingRowMinWidth = 320;

void addEntry(Gtk::Box& menu, Gtk::Popover& popover, const std::string& name, char32_t glyph, const std::string& label,
              std::optional<Color> color, const std::function<void()>& action) {
  // An action that was not given makes no entry, so the caller can pass its whole set without
  // checking.
  if (!action) return;
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  auto* entry = Gtk::make_managed<Gtk::Button>();
  entry->set_name(name);
  entry->set_relief(Gtk::RELIEF_NONE);
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  line->pack_start(*makeLineIcon(glyph, kMenuIconSize, color.value_or(theme.colorScheme.onSurface)), false, false);
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_xalign(0);
  if (color) {
    text->set_markup(styledText(label, TextStyle{}, *color));
  } else {
    text->set_text(label);
  }
  line->pack_start(*text, true, true);
  entry->add(*line);
  nameControl(*entry, label);
  // The action is copied because the row's TriggerRowActions ends with its constructor. The
  // popover can be held by reference, since the entry lives inside it. It is closed first: an
  // action that removes the row may take the popover with it.
  entry->signal_clicked().connect([&popover, action] {
    popover.popdown();
    action();
  });
  menu.pack_start(*entry, false, false);
}

void padAround(Gtk::Widget& widget, int padding) {
  widget.set_margin_start(padding);
  widget.set_margin_end(padding);
  widget.set_margin_top(padding);
  widget.set_margin_bottom(padding);
}

Gtk::Label* fieldLabel(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  label->get_style_context()->add_class("dim-label");
  return label;
}

// The picks made so far, kept outside the widgets. The field's callbacks write them and the Save
// handler reads them, all after editCard has returned, hence the shared ownership.
struct EditState {
  AgentTriggerDelayUnit unit = AgentTriggerDelayUnit::minutes;
  TriggerCadence cadence = TriggerCadence::daily;
};

// Builds the dialog's whole content for a fixed width. The child widgets are managed and go with
// the returned card, so the Save handler can hold plain pointers to its siblings: it is itself
// connected to a button on the same card.
std::unique_ptr<Gtk::Widget> editCard(const std::string& prompt, TriggerTimingMode mode,
                                      const TriggerEditDialogOptions& options, int width,
                                      const OverlayDialogComplete<TriggerEditResult>& complete) {
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  // A fully transparent dialog colour counts as not set; the surface colour takes its place so
  // that the card is not see-through.
  auto card = std::make_unique<DecoratedBox>(BoxDecoration{.color = theme.dialogTheme.backgroundColor.alpha() > 0
                                                                        ? theme.dialogTheme.backgroundColor
                                                                        : theme.colorScheme.surface,
                                                           .radius = AppShape::mdBorder});
  card->set_name("trigger_edit_dialog");
  card->set_size_request(width, -1);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  // A dialog 359 wide keeps 14 on each side and has 331 left for its content; one 360 wide keeps
  // 20 and has 320 left.
  const int padding = width < kNarrowDialogWidth ? kNarrowDialogPadding : kDialogPadding;
  padAround(*column, padding);
  // The content scrolls on a short window; its width is the dialog's, whatever its controls would like.
  auto* body = Gtk::make_managed<Gtk::ScrolledWindow>();
  body->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  body->set_min_content_width(width);
  // Lets the card grow to its content's height where there is room; without it the scrolled window
  // would ask for its small minimum and scroll at once.
  body->set_propagate_natural_height(true);
  body->add(*column);
  card->pack_start(*body, true, true);
  auto* title = Gtk::make_managed<Gtk::Label>(options.title);
  title->set_name("trigger_edit_title");
  title->set_xalign(0);
  title->get_style_context()->add_class("trigger_edit_title");
  column->pack_start(*title, false, false);

  column->pack_start(*fieldLabel(options.promptLabel), false, false);
  auto* text = Gtk::make_managed<Gtk::TextView>();
  text->set_name("trigger_edit_message");
  text->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  text->set_left_margin(6);
  text->set_right_margin(6);
  text->get_buffer()->set_text(prompt);
  // Two lines high at first, growing to five before it scrolls.
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Pango stores font sizes multiplied by SCALE. A size of 11 gives 17.6, rounded to 18, so the
  // box starts 36 high and stops growing at 90. The floor of 16 also covers a font description
  // with no size set.
  const int line =
      std::max(16, static_cast<int>(std::lround(text->get_pango_context()->get_font_description().get_size() /
                                                static_cast<double>(Pango::SCALE) * 1.6)));
  scroller->set_min_content_height(2 * line);
  scroller->set_max_content_height(5 * line);
  scroller->set_propagate_natural_height(true);
  scroller->add(*text);
  auto* outline = Gtk::make_managed<Gtk::Frame>();
  outline->add(*scroller);
  column->pack_start(*outline, false, false);

  auto state = std::make_shared<EditState>();
  // The state starts with the same values the field shows. The field reports changes only, so a
  // Save without any pick must already find the initial unit and cadence here.
  state->cadence = options.initialCadence;
  const AgentTriggerDelay delay =
      options.initialDelay.value_or(AgentTriggerDelay{.value = 1, .unit = AgentTriggerDelayUnit::minutes});
  state->unit = delay.unit;
  auto* timing = Gtk::make_managed<TriggerCadenceField>(
      TriggerCadenceField::Options{.mode = mode,
                                   .delayText = std::to_string(delay.value),
                                   .unit = delay.unit,
                                   .onUnitChanged = [state](AgentTriggerDelayUnit unit) { state->unit = unit; },
                                   .cadence = options.initialCadence,
                                   .onCadenceChanged = [state](TriggerCadence cadence) { state->cadence = cadence; },
                                   .availableWidth = width - 2 * padding});
  // When the timing is not to be shown, this keeps the show_all() below from revealing it. The
  // field still exists and Save still reads it, so the result carries the initial timing.
  timing->set_no_show_all(!options.showTiming);
  column->pack_start(*timing, false, false);

  auto* error = Gtk::make_managed<Gtk::Label>();
  error->set_name("trigger_edit_error");
  error->set_xalign(0);
  error->set_line_wrap(true);
  // Stays out of the show_all() below; the Save handler shows it when the delay is refused.
  error->set_no_show_all(true);
  column->pack_start(*error, false, false);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name("trigger_edit_cancel");
  cancel->set_relief(Gtk::RELIEF_NONE);
  cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
  auto* save = Gtk::make_managed<Gtk::Button>("Save");
  save->set_name("trigger_edit_save");
  save->get_style_context()->add_class("suggested-action");
  const Color errorColor = theme.colorScheme.error;
  save->signal_clicked().connect([complete, text, timing, error, errorColor, mode, state] {
    const std::string written = text->get_buffer()->get_text();
    TriggerEditResult result{.prompt = std::string(trimText(written))};
    // The mode decides which half of the result is filled: a delay or a cadence, never both.
    if (mode == TriggerTimingMode::delay) {
      const std::optional<std::int64_t> value = parseTriggerDelay(timing->delayText(), state->unit);
      // Returning without calling complete keeps the dialog open with everything typed so far, so
      // the user can correct the delay and save again.
      if (!value) {
        error->set_markup(styledSpan("Enter a positive delay.", TextStyle{}, errorColor));
        error->show();
        return;
      }
      result.delay = AgentTriggerDelay{.value = *value, .unit = state->unit};
    } else {
      result.cadence = state->cadence;
    }
    complete(std::move(result));
  });
  actions->pack_start(*cancel, false, false);
  actions->pack_start(*save, false, false);
  column->pack_start(*actions, false, false);
  card->show_all();
  return card;
}

}  // namespace

TriggerRow::TriggerRow(const std::string& title, const std::string& summary, TriggerRowActions actions, char32_t icon,
                       bool busy, Gtk::Widget* managedBadge, const std::string& key)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12) {
  set_name(key.empty() ? "trigger_row" : key);
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  Gtk::Label* leading = makeLineIcon(icon, kRowIconSize, theme.colorScheme.onSurfaceVariant);
  leading->set_valign(Gtk::ALIGN_CENTER);
  pack_start(*leading, false, false);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  column->set_valign(Gtk::ALIGN_CENTER);
  auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* titleLabel = Gtk::make_managed<Gtk::Label>(title);
  titleLabel->set_name("trigger_row_title");
  titleLabel->set_xalign(0);
  titleLabel->set_line_wrap(true);
  // The limit of two lines works only on a label that both wraps and ellipsizes, so it depends on
  // the calls around it.
  titleLabel->set_lines(2);
  titleLabel->set_ellipsize(Pango::ELLIPSIZE_END);
  // A long prompt shrinks to the free width (and wraps, then ellipsizes) instead of pushing the row wider; the
  // badge follows the text.
  titleLabel->set_width_chars(1);
  titleLabel->set_max_width_chars(80);
  heading->pack_start(*titleLabel, false, false);
  if (managedBadge) {
    managedBadge->set_valign(Gtk::ALIGN_CENTER);
    heading->pack_start(*managedBadge, false, false);
  }
  auto* subtitleLabel = Gtk::make_managed<Gtk::Label>(summary);
  subtitleLabel->set_name("trigger_row_subtitle");
  subtitleLabel->set_xalign(0);
  subtitleLabel->set_line_wrap(true);
  // Asking for one character keeps a long summary from widening the row. The label wraps to the
  // width its expanding column gets and, unlike the title, has no limit on its lines.
  subtitleLabel->set_width_chars(1);
  subtitleLabel->set_max_width_chars(1);
  subtitleLabel->get_style_context()->add_class("dim-label");
  column->pack_start(*heading, false, false);
  column->pack_start(*subtitleLabel, false, false);
  pack_start(*column, true, true);
  // A busy row offers no actions: the constructor ends here, before the menu button is made and
  // before hasMenu_ is assigned.
  if (busy) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("trigger_row_busy");
    spinner->set_size_request(24, 24);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    spinner->start();
    pack_start(*spinner, false, false);
    return;
  }
  auto* button = Gtk::make_managed<Gtk::MenuButton>();
  button->set_name("trigger_row_menu");
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_valign(Gtk::ALIGN_CENTER);
  button->add(*makeLineIcon(kTriggerMenuGlyph, kMenuIconSize, theme.colorScheme.onSurfaceVariant));
  nameIconControl(*button, "Manage trigger");
  pack_start(*button, false, false);
  hasMenu_ = !actions.isEmpty();
  // The button keeps its place even with nothing to offer, so the text beside it gets the same
  // width as in a row that has a menu.
  if (!hasMenu_) {
    button->set_sensitive(false);
    return;
  }
  auto* popover = Gtk::make_managed<Gtk::Popover>(*button);
  auto* menu = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  menu->set_border_width(6);
  // The order of entries is fixed here, and addEntry skips those without a callback. Whether pause
  // or resume appears is therefore up to the caller.
  addEntry(*menu, *popover, "trigger_row_edit", kTriggerEditGlyph, actions.editLabel, std::nullopt, actions.onEdit);
  addEntry(*menu, *popover, "trigger_row_pause", kTriggerPauseGlyph, actions.pauseLabel, std::nullopt, actions.onPause);
  addEntry(*menu, *popover, "trigger_row_resume", kTriggerResumeGlyph, actions.resumeLabel, std::nullopt,
           actions.onResume);
  addEntry(*menu, *popover, "trigger_row_delete", kTriggerDeleteGlyph, actions.deleteLabel, theme.colorScheme.error,
           actions.onDelete);
  // Opening the popover shows the popover itself but not its content, so the content has to be
  // made visible beforehand.
  menu->show_all();
  popover->add(*menu);
  button->set_popover(*popover);
}

// Builds one of two forms. In cadence mode it is a drop-down and the constructor returns early;
// otherwise it is a number entry beside a choice of units. delay_ and units_ are created in the
// second form only, so other code must allow for their absence.
TriggerCadenceField::TriggerCadenceField(Options options) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6) {
  set_name("trigger_edit_delay");
  if (options.mode == TriggerTimingMode::cadence) {
    pack_start(*fieldLabel("Repeats"), false, false);
    auto* choice = Gtk::make_managed<Gtk::ComboBoxText>();
    choice->set_name("trigger_cadence");
    for (const TriggerCadence cadence : kChoosableTriggerCadences) {
      // The JSON form serves as the entry's id and the label is what the user sees; the change
      // handler turns the id back into a cadence.
      choice->append(std::string(cadence.toJson()), std::string(cadence.label()));
    }
    // A cadence that is not in the list has no entry to select, and the drop-down would stay
    // blank. Daily is shown in its place, while the caller's own value stays untouched until the
    // user picks something.
    const bool offered = std::find(kChoosableTriggerCadences.begin(), kChoosableTriggerCadences.end(),
                                   options.cadence) != kChoosableTriggerCadences.end();
    choice->set_active_id(std::string((offered ? options.cadence : TriggerCadence(TriggerCadence::daily)).toJson()));
    // Connected after the initial value, so that only a pick reports: a custom cadence shown as "Daily" stays custom.
    choice->signal_changed().connect([choice, report = std::move(options.onCadenceChanged)] {
      if (report) report(TriggerCadence::fromJson(std::string(choice->get_active_id())));
    });
    pack_start(*choice, false, false);
    return;
  }
  delay_ = Gtk::make_managed<Gtk::Entry>();
  delay_->set_name("trigger_edit_delay_value");
  // A hint for on-screen keyboards that filters nothing; the insert handler below does that.
  delay_->set_input_purpose(Gtk::INPUT_PURPOSE_DIGITS);
  delay_->set_width_chars(4);
  delay_->set_size_request(kDelayFieldWidth, -1);
  // Set before the handler is connected, so the initial text does not pass through the filter.
  delay_->set_text(options.delayText);
  // Connecting with false as the last argument runs this before the entry's own handler, which
  // does the inserting. Stopping the signal there drops the whole insertion: pasting "12a" adds
  // nothing, not "12".
  delay_->signal_insert_text().connect(
      [this](const Glib::ustring& inserted, int*) {
        // A minus stays, so that "-5" is refused at Save rather than taken as 5.
        if (!std::all_of(inserted.begin(), inserted.end(),
                         [](gunichar c) { return (c >= '0' && c <= '9') || c == '-'; })) {
          g_signal_stop_emission_by_name(delay_->gobj(), "insert-text");
        }
      },
      false);
  // Segments are made in the order of kTriggerDelayUnits, so an index means the same unit in both;
  // the callback and the initial selection rely on that.
  std::vector<SegmentedChoice::Segment> segments;
  for (const AgentTriggerDelayUnit unit : kTriggerDelayUnits) {
    segments.push_back({.name = "trigger_edit_delay_" + std::string(unit.unit()), .label = std::string(unit.label())});
  }
  units_ = Gtk::make_managed<SegmentedChoice>(std::move(segments), false,
                                              [this, report = std::move(options.onUnitChanged)](int index) {
                                                units_->setSelected(index);
                                                if (report) report(kTriggerDelayUnits[static_cast<std::size_t>(index)]);
                                              });
  units_->set_name("trigger_edit_delay_unit");
  const auto selected = std::find(kTriggerDelayUnits.begin(), kTriggerDelayUnits.end(), options.unit);
  // The distance from the start is the segment's index, so the third unit gives 2. options.unit
  // has to be one of kTriggerDelayUnits.
  units_->setSelected(static_cast<int>(selected - kTriggerDelayUnits.begin()));
  auto* field = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  field->pack_start(*fieldLabel("Delay"), false, false);
  field->pack_start(*delay_, false, false);
  field->set_halign(Gtk::ALIGN_START);
  // No given width means no limit, hence one row. In the edit dialog, a width of 344 leaves 344 -
  // 28 = 316, and the units go below the entry; a width of 460 leaves 420, and they stay beside
  // it.
  const bool oneRow = !options.availableWidth || *options.availableWidth >= kTimingRowMinWidth;
  if (!oneRow) {
    // The theme's pill padding leaves a narrow dialog's three units room for little more than their first letters.
    static const Glib::RefPtr<Gtk::CssProvider> compact = [] {
      auto css = Gtk::CssProvider::create();
      css->load_from_data("button { padding-left: 4px; padding-right: 4px; min-width: 0; }");
      return css;
    }();
    // The provider is created once and shared, but it affects only the widgets it is added to, so
    // each segment needs it.
    for (Gtk::Widget* segment : units_->get_children()) {
      segment->get_style_context()->add_provider(compact, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    }
    units_->setLabelsShrink(true);
  }
  auto* layout = Gtk::make_managed<Gtk::Box>(oneRow ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL, 8);
  layout->set_name(oneRow ? "trigger_edit_delay_row" : "trigger_edit_delay_column");
  layout->pack_start(*field, false, false);
  // The entry has a caption above it; aligning the units to the bottom puts them level with the
  // entry rather than with the caption.
  units_->set_valign(Gtk::ALIGN_END);
  layout->pack_start(*units_, true, true);
  pack_start(*layout, false, false);
}

// Gives the text as typed, unparsed, and an empty string in cadence mode, where there is no entry.
std::string TriggerCadenceField::delayText() const { return delay_ ? std::string(delay_->get_text()) : std::string(); }

// Windows narrower than 600 get 82 % of their width, cut to a whole number: 420 gives 344.4 and so
// 344. Anything else gets 460, including a width of 0, which stands for unknown.
int triggerEditDialogWidth(int windowWidth) {
  return windowWidth > 0 && windowWidth < 600 ? static_cast<int>(windowWidth * 0.82) : 460;
}

platform::Future<std::optional<TriggerEditResult>> showTriggerEditDialog(Gtk::Widget& context,
                                                                         const std::string& prompt,
                                                                         TriggerTimingMode mode,
                                                                         TriggerEditDialogOptions options) {
  Gtk::Overlay* overlay = detail::nearestOverlay(context);
  // Measured once, as the dialog opens; the card does not follow later changes of the window's
  // size. Without an overlay the 0 leads to the default width.
  const int width = triggerEditDialogWidth(overlay ? overlay->get_allocated_width() : 0);
  OverlayDialogOptions placement{.barrierLabel = options.title};
  // Everything is captured by value, so the builder does not depend on the caller's arguments
  // still existing when it runs.
  OverlayDialogBuilder<TriggerEditResult> builder = [prompt, mode, options,
                                                     width](OverlayDialogComplete<TriggerEditResult> complete) {
    return editCard(prompt, mode, options, width, complete);
  };
  return showOverlayDialog<TriggerEditResult>(context, std::move(builder), std::move(placement));
}

}  // namespace tessarel
