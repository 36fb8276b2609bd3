/*
 * Shows the settings tabs either as a row of equal buttons or as one selector card that opens a
 * bottom sheet; the options decide which when the switcher is built. In both forms a choice is
 * only reported through onSelect, and setSelected is what moves the selection. In the wide form
 * each button carries a `shown` weight from 0 to 1, which paint turns into colours and a frame
 * tick moves during a fade. The sheet is built afresh at each opening, from the options as they
 * are then.
 */
#include "shared/src/widgets/settings_tab_switcher.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/modal_bottom_sheet.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/tab_bar.h"

namespace tessarel {

namespace {

constexpr int kTabIconSize = 18;
// The sheet's grip above its content.
constexpr int kSheetGripHeight = 24;
// The share of the height the sheet opens with, until its content has been measured.
constexpr double kFirstFraction = 0.6;

std::string iconMarkup(const SettingsTab& tab, Color color) {
  // A line icon wins when its code point is not 0; otherwise the Material name is used.
  if (tab.lineIcon != 0) return lineIconMarkup(tab.lineIcon, kTabIconSize, color);
  return materialIconMarkup(std::string(tab.materialIcon), kTabIconSize, color);
}

Gtk::Label* iconLabel(const SettingsTab& tab, Color color) {
  ensureIconFont();
  auto* icon = Gtk::make_managed<Gtk::Label>();
  icon->set_markup(iconMarkup(tab, color));
  return icon;
}

std::string titleMarkup(const SettingsTab& tab, Color color, int weight) {
  return styledText(std::string(tab.title), TextStyle{.fontSize = 14, .fontWeight = weight}, color);
}

// Multiplies the opacities already there instead of replacing them, so 1 leaves the decoration as
// it is and 0 makes its fill and border invisible. A fill at 0.1 with `shown` at 0.5 is drawn at
// 0.05.
BoxDecoration scaled(BoxDecoration decoration, double shown) {
  decoration.color = decoration.color.withOpacity(decoration.color.opacity() * shown);
  if (decoration.border)
    decoration.border->color = decoration.border->color.withOpacity(decoration.border->color.opacity() * shown);
  return decoration;
}

}  // namespace

SettingsTabSwitcher::SettingsTabSwitcher(Options options, const ThemeData& theme)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), options_(std::move(options)) {
  set_name("settings_tab_switcher");
  primary_ = theme.colorScheme.primary;
  muted_ = theme.colorScheme.onSurfaceVariant;
  // A theme without decorations gets a plain wash of the primary colour, with no border.
  selectedSurface_ = theme.decorations ? theme.decorations->tintedSurface(primary_, {.borderAlpha = 0.3})
                                       : BoxDecoration{.color = primary_.withOpacity(0.1)};
  if (options_.narrow) {
    buildNarrow(theme);
  } else {
    buildWide(theme);
  }
  show_all();
}

SettingsTabSwitcher::~SettingsTabSwitcher() {
  // The tick's function holds `this`, so a fade still running must be stopped before the members
  // go.
  if (fadeTick_ != 0 && gobj()) remove_tick_callback(fadeTick_);
}

void SettingsTabSwitcher::buildWide(const ThemeData& theme) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
  // Equal widths for all tabs; a title that does not fit its share is cut with an ellipsis.
  row->set_homogeneous(true);
  for (std::size_t i = 0; i < options_.tabs.size(); ++i) {
    const SettingsTab& tab = options_.tabs[i];
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_name("settings_tab_" + std::string(tab.title));
    nameControl(*button, std::string(tab.title));
    button->set_relief(Gtk::RELIEF_NONE);
    button->set_focus_on_click(false);
    applyTabButtonStyle(*button);
    Button made;
    made.surface = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
    made.label = Gtk::make_managed<Gtk::Label>();
    made.label->set_ellipsize(Pango::ELLIPSIZE_END);
    made.label->set_margin_top(10);
    made.label->set_margin_bottom(10);
    made.label->set_margin_start(4);
    made.label->set_margin_end(4);
    made.surface->pack_start(*made.label, true, true);
    button->add(*made.surface);
    // The selected tab starts fully painted, so building the row shows no fade.
    made.shown = static_cast<int>(i) == options_.selected ? 1 : 0;
    const int index = static_cast<int>(i);
    button->signal_clicked().connect([this, index] {
      // Nothing is repainted here: the highlight waits for setSelected. A click on the selected
      // tab is reported too.
      if (options_.onSelect) options_.onSelect(index);
    });
    row->pack_start(*button, true, true);
    // The entry holds plain pointers, as the widgets belong to their containers, so copying it is
    // harmless. Its position in buttons_ is the tab's index, on which paint and fadeStep rely.
    buttons_.push_back(made);
    paint(buttons_.back(), index);
  }
  auto* card = Gtk::make_managed<AppCard>(*row, theme, AppCardOptions{.padding = EdgeInsets::all(4)});
  pack_start(*card, false, false);
}

// The surface and the text colour follow `shown` and so can stand between two states. The weight
// has no steps between and changes as soon as the selection does.
void SettingsTabSwitcher::paint(Button& button, int index) {
  const bool selected = index == options_.selected;
  button.surface->setDecoration(scaled(selectedSurface_, button.shown));
  button.label->set_markup(titleMarkup(options_.tabs[static_cast<std::size_t>(index)],
                                       muted_.lerp(primary_, button.shown), selected ? 600 : 500));
}

void SettingsTabSwitcher::setSelected(int index, bool reduceMotion) {
  options_.selected = index;
  options_.reduceMotion = reduceMotion;
  // The narrow form has no buttons; there the stored index is read when the sheet is next opened.
  if (buttons_.empty()) return;
  // Without motion, or while the row is not on screen, the weights go straight to their end
  // values.
  if (reduceMotion || !get_mapped()) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
      buttons_[i].shown = static_cast<int>(i) == index ? 1 : 0;
      paint(buttons_[i], static_cast<int>(i));
    }
    return;
  }
  fadeFrom_.clear();
  // The fade starts from the weights as they stand, so a choice made in the middle of another fade
  // does not jump: a button at 0.4 goes on from 0.4.
  for (const Button& button : buttons_) fadeFrom_.push_back(button.shown);
  // Zero means not started; the next frame puts its own time here, so the time spent waiting for
  // that frame is not counted.
  fadeStart_ = 0;
  // A tick already running picks up the new start values, and a second one would paint everything
  // twice per frame.
  if (fadeTick_ != 0) return;
  fadeTick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
    const gint64 now = clock->get_frame_time();
    if (fadeStart_ == 0) fadeStart_ = now;
    // Frame times are in microseconds.
    const double elapsedMs = static_cast<double>(now - fadeStart_) / 1000.0;
    fadeStep(elapsedMs);
    if (elapsedMs < kFadeMs) return true;
    // Returning false removes the tick, so its id is cleared too; otherwise the destructor would
    // remove one that is gone and the next choice would start no fade.
    fadeTick_ = 0;
    return false;
  });
}

void SettingsTabSwitcher::fadeStep(double elapsedMs) {
  // The clamp makes a late last frame land exactly on the target. Halfway through kFadeMs, a
  // button going from 0 to 1 stands at 0.5.
  const double t = std::clamp(elapsedMs / kFadeMs, 0.0, 1.0);
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const double target = static_cast<int>(i) == options_.selected ? 1 : 0;
    // A button without a recorded start value takes its target at once.
    const double from = i < fadeFrom_.size() ? fadeFrom_[i] : target;
    buttons_[i].shown = from + (target - from) * t;
    paint(buttons_[i], static_cast<int>(i));
  }
}

void SettingsTabSwitcher::buildNarrow(const ThemeData& theme) {
  // Also protects the clamp below, whose upper bound would be -1 for an empty list.
  if (options_.tabs.empty()) return;
  const SettingsTab& tab =
      options_.tabs[static_cast<std::size_t>(std::clamp<int>(options_.selected, 0, options_.tabs.size() - 1))];
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->pack_start(*iconLabel(tab, primary_), false, false);
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_markup(titleMarkup(tab, primary_, 600));
  title->set_xalign(0);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  row->pack_start(*title, true, true);
  auto* arrow = Gtk::make_managed<Gtk::Image>();
  arrow->set_from_icon_name("pan-down-symbolic", Gtk::ICON_SIZE_BUTTON);
  row->pack_end(*arrow, false, false);
  auto* card = Gtk::make_managed<AppCard>(
      *row, theme, AppCardOptions{.padding = EdgeInsets::symmetric(12, 16), .onTap = [this] { openSheet(); }});
  card->set_name("settings_tab_selector");
  nameControl(*card, "Select Tab");
  pack_start(*card, false, false);
}

void SettingsTabSwitcher::openSheet() {
  // The content is made first so that the sheet can be as tall as its rows; its controls answer through `answer`,
  // which the sheet fills in.
  auto answer = std::make_shared<OverlayDialogComplete<int>>();
  auto content = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  content->set_name("settings_tab_sheet");
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  header->property_margin() = 12;
  auto* heading = Gtk::make_managed<Gtk::Label>();
  heading->set_markup(textSpan("Select Tab", {.namedSize = "large", .weight = 600}));
  heading->set_xalign(0);
  header->pack_start(*heading, true, true);
  auto* closeIcon = Gtk::make_managed<Gtk::Image>();
  closeIcon->set_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_BUTTON);
  Gtk::Button* close = makeIconButton(*closeIcon, "Close");
  close->set_name("settings_tab_sheet_close");
  close->signal_clicked().connect([answer] {
    // Completes the sheet without a choice. `answer` is empty until the sheet's builder has run,
    // and calling an empty function would throw, hence the test.
    if (*answer) (*answer)(std::nullopt);
  });
  header->pack_end(*close, false, false);
  content->pack_start(*header, false, false);
  content->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  // The rows scroll under the header where the window is too short for all ten.
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("settings_tab_sheet_rows");
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Lets the full height of the rows count in the content's natural height, which the measurement
  // below depends on.
  scroller->set_propagate_natural_height(true);
  scroller->add(*rows);
  content->pack_start(*scroller, true, true);
  for (std::size_t i = 0; i < options_.tabs.size(); ++i) {
    const SettingsTab& tab = options_.tabs[i];
    // The selected row is marked in three ways: a wash, a heavier title in the primary colour, and
    // a check mark.
    const bool on = static_cast<int>(i) == options_.selected;
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_name("settings_tab_sheet_row_" + std::string(tab.title));
    nameControl(*button, std::string(tab.title));
    button->set_relief(Gtk::RELIEF_NONE);
    auto* surface =
        Gtk::make_managed<DecoratedBox>(on ? BoxDecoration{.color = primary_.withOpacity(0.1)} : BoxDecoration{});
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->property_margin() = 10;
    row->pack_start(*iconLabel(tab, on ? primary_ : muted_), false, false);
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_markup(on ? titleMarkup(tab, primary_, 600) : titleMarkup(tab, muted_, 400));
    title->set_xalign(0);
    row->pack_start(*title, true, true);
    if (on) {
      auto* check = Gtk::make_managed<Gtk::Label>();
      check->set_name("settings_tab_sheet_check");
      check->set_markup(materialIconMarkup("check", kTabIconSize, primary_));
      row->pack_end(*check, false, false);
    }
    surface->pack_start(*row, true, true);
    button->add(*surface);
    const int index = static_cast<int>(i);
    button->signal_clicked().connect([answer, index] {
      if (*answer) (*answer)(index);
    });
    rows->pack_start(*button, false, false);
  }
  content->show_all();
  // Styled only once shown, the rows are measured then, and the sheet takes their height.
  // A resize queued while the sheet is being laid out is dropped, so the height is set on the next idle turn.
  Gtk::Box* box = content.get();
  content->signal_map().connect([box] {
    // The work is bound to the box's scope because it runs later and uses the plain pointer.
    platform::runLater(platform::widgetScope(*box), [box] {
      auto* frame = dynamic_cast<ModalBottomSheetFrame*>(box->get_parent());
      const Gtk::Widget* reference = frame ? detail::nearestOverlay(*frame) : nullptr;
      // A height of 1 or less means the overlay has not been laid out yet, so there is nothing to
      // measure against and the first fraction stays.
      if (!reference || reference->get_allocated_height() <= 1) return;
      int minimum = 0;
      int natural = 0;
      box->get_preferred_height(minimum, natural);
      // Content of 576 pixels plus the grip's 24 on an overlay 800 high gives 0.75. Taller content
      // stops at 1.0 and scrolls.
      frame->setFraction(
          std::min(1.0, (natural + kSheetGripHeight) / static_cast<double>(reference->get_allocated_height())));
    });
  });
  const double fraction = kFirstFraction;
  // The extra shared pointer makes the builder copyable, which a lambda holding a unique_ptr is
  // not. The content can be handed over once; a second run of the builder would return null.
  auto held = std::make_shared<std::unique_ptr<Gtk::Widget>>(std::move(content));
  OverlayDialogBuilder<int> builder = [answer, held](OverlayDialogComplete<int> complete) {
    *answer = std::move(complete);
    return std::move(*held);
  };
  auto shown = showModalBottomSheet<int>(
      *this, std::move(builder),
      {.initialFraction = fraction, .minFraction = 0.1, .maxFraction = 1.0, .name = "settings_tab_sheet_frame"});
  shown.onComplete([this, token = scope_.token()](const platform::Future<std::optional<int>>& done) {
    // The token is tested before any member is touched, because the sheet can finish after the
    // switcher's scope has ended.
    if (token.isCancelled() || done.hasError()) return;
    const std::optional<int> chosen = done.get();
    // Closing the sheet without choosing gives no value, and the host hears nothing.
    if (chosen && options_.onSelect) options_.onSelect(*chosen);
  });
}

}  // namespace tessarel
