/*
 * Builds a tab strip, a page stack and a bottom bar wrapping such a strip, with strip and stack
 * following a shared controller. A press only asks the controller to move; its change signal then
 * restyles the tabs, switches the page and schedules a scroll to the selected tab. That scroll
 * waits for a tick callback because it reads allocations the current layout pass may still be
 * setting. Both widgets connect lambdas holding `this` to a controller that can outlive them, so
 * their destructors disconnect.
 */
#include "shared/src/widgets/tab_bar.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <cctype>
#include <utility>

#include "platform/async/soft_assert.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/tab_controller.h"

namespace tessarel {
namespace {

constexpr int kIndicatorHeight = 3;
constexpr int kBottomTabHeight = 50;
constexpr int kBottomIconSize = 16;
constexpr int kSelectedWeight = 600;
constexpr int kTabPadding = 12;
constexpr int kClosedUpPadding = 6;

// The tab buttons' own style, above the screen's sheet: no padding or minimum height of the toolkit's buttons, so a
// tab is as high as its bar.
const Glib::RefPtr<Gtk::CssProvider>& tabButtonStyle() {
  // One provider, made at the first call, serves the buttons of all bars.
  static const Glib::RefPtr<Gtk::CssProvider> style = [] {
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data("button { padding: 0; min-height: 0; min-width: 0; border-radius: 0; }");
    return provider;
  }();
  return style;
}

BoxDecoration selectedBottomTab(const ThemeData& theme) {
  if (theme.decorations) return theme.decorations->tintedSurface(theme.colorScheme.primary);
  // A theme without decorations gets a flat tint at a tenth of the primary colour's opacity.
  return BoxDecoration{.color = theme.colorScheme.primary.withOpacity(0.1)};
}

}  // namespace

void applyTabButtonStyle(Gtk::Button& button) {
  button.get_style_context()->add_provider(tabButtonStyle(), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

// A run of other characters becomes one underscore, and none is kept at either end: " Q&A: Items "
// gives "q_a_items". A label with no letter or digit gives an empty key.
std::string snakeCaseKey(const std::string& label) {
  std::string key;
  for (const char c : label) {
    // The cast matters because isalnum is undefined for negative values, which bytes above 127
    // have where char is signed.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!key.empty() && key.back() != '_') {
      key += '_';
    }
  }
  while (!key.empty() && key.back() == '_') key.pop_back();
  return key;
}

TabBar::TabBar(std::shared_ptr<TabController> controller, std::vector<TabBarItem> items, TabBarForm form,
               const ThemeData& theme, std::string keyPrefix)
    : controller_(std::move(controller)), items_(std::move(items)), form_(form) {
  set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  set_shadow_type(Gtk::SHADOW_NONE);
  // Without this the scrolled window would not ask for its tabs' natural width and could be laid
  // out narrower than they need.
  set_propagate_natural_width(true);
  // An overlay bar shows only under the pointer: a cut strip would give no sign that more tabs follow.
  if (form_ == TabBarForm::text) set_overlay_scrolling(false);
  platform::softAssert(static_cast<int>(items_.size()) == controller_->length(),
                       "a tab bar has as many tabs as its controller");
  primary_ = theme.colorScheme.primary;
  unselected_ = theme.colorScheme.onSurfaceVariant;
  labelStyle_ = form_ == TabBarForm::text ? theme.textTheme.labelLarge : TextStyle{.fontSize = 11};
  selectedMark_ = form_ == TabBarForm::text ? BoxDecoration{.color = primary_} : selectedBottomTab(theme);

  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  row->set_halign(Gtk::ALIGN_START);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    Tab tab;
    tab.button = Gtk::make_managed<Gtk::Button>();
    tab.button->set_name(keyPrefix + snakeCaseKey(items_[i].label));
    nameControl(*tab.button, items_[i].label);
    tab.button->set_relief(Gtk::RELIEF_NONE);
    tab.button->set_focus_on_click(false);
    applyTabButtonStyle(*tab.button);
    tab.label = Gtk::make_managed<Gtk::Label>();
    if (form_ == TabBarForm::text) {
      auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
      // The margin above equals the indicator's height below, which keeps the label centred in the
      // whole tab.
      tab.label->set_margin_top(kIndicatorHeight);
      tab.label->set_margin_start(kTabPadding);
      tab.label->set_margin_end(kTabPadding);
      column->pack_start(*tab.label, true, true);
      // Unselected tabs carry a mark too, with an empty decoration, so moving the selection does
      // not add or remove any widget.
      tab.mark = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
      tab.mark->set_size_request(-1, kIndicatorHeight);
      column->pack_end(*tab.mark, false, false);
      tab.button->add(*column);
    } else {
      tab.mark = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
      auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
      column->set_valign(Gtk::ALIGN_CENTER);
      column->set_margin_start(kTabPadding);
      column->set_margin_end(kTabPadding);
      tab.icon = makeMaterialIcon(items_[i].icon, kBottomIconSize);
      column->pack_start(*tab.icon, false, false);
      column->pack_start(*tab.label, false, false);
      tab.mark->pack_start(*column, true, true);
      tab.mark->set_size_request(-1, kBottomTabHeight);
      tab.button->add(*tab.mark);
    }
    const int index = static_cast<int>(i);
    // The index is captured by value since the loop variable is gone by the time of a click.
    // Nothing is restyled here; that follows from the controller's signal.
    tab.button->signal_clicked().connect([this, index] { controller_->animateTo(index); });
    row->pack_start(*tab.button, false, false);
    tabs_.push_back(tab);
  }
  add(*row);
  row_ = row;
  // Styles the starting selection, as the controller's signal reports only later changes. Its
  // first reveal comes from the first allocation, whose width differs from the initial -1.
  showSelection();
  changed_ = controller_->signalChanged().connect([this] {
    showSelection();
    revealSelectedSoon();
  });
  // This signal tells of a new range or page size, not of a new scroll position, so the user's own
  // scrolling does not pull the strip back.
  resized_ = get_hadjustment()->signal_changed().connect([this] { revealSelectedSoon(); });
  show_all();
}

TabBar::~TabBar() {
  changed_.disconnect();
  resized_.disconnect();
  // A pending tick holds `this` and must not run after destruction. It can be removed only while
  // the underlying GTK object still exists.
  if (revealTick_ != 0 && gobj()) remove_tick_callback(revealTick_);
}

void TabBar::on_size_allocate(Gtk::Allocation& allocation) {
  bool moved = allocation.get_width() != allocatedWidth_;
  allocatedWidth_ = allocation.get_width();
  if (form_ == TabBarForm::text && row_) {
    int minimum = 0;
    int natural = 0;
    row_->get_preferred_width(minimum, natural);
    // Adds back what closing up saved, so the test always uses the width at full padding. Four
    // tabs 400 wide shrink by 2 * (12 - 6) * 4 = 48 to 352; in a strip of 380, 352 + 48 still
    // exceeds 380 and they stay closed up. Comparing 352 alone would open them out again, and the
    // padding would flip at each allocation.
    const int saved = closedUp_ ? 2 * (kTabPadding - kClosedUpPadding) * static_cast<int>(tabs_.size()) : 0;
    const bool closeUp = natural + saved > allocation.get_width();
    if (closeUp != closedUp_) {
      closedUp_ = closeUp;
      moved = true;
      const int padding = closeUp ? kClosedUpPadding : kTabPadding;
      for (Tab& tab : tabs_) {
        tab.label->set_margin_start(padding);
        tab.label->set_margin_end(padding);
      }
    }
  }
  Gtk::ScrolledWindow::on_size_allocate(allocation);
  // Only a new width or tabs closed up or opened out move the strip: the same allocation again (the pressed scroller
  // restyled) leaves it where the user scrolled it. Tabs that grew are revealed through the adjustment's change.
  if (moved) revealSelectedSoon();
}

void TabBar::revealSelectedSoon() {
  // Several requests before the next frame share one callback.
  if (revealTick_ != 0) return;
  revealTick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    // Cleared first, because returning false removes the callback and the destructor must not
    // remove a stale id.
    revealTick_ = 0;
    revealSelected();
    return false;
  });
}

void TabBar::revealSelected() {
  const int selected = controller_->index();
  if (selected < 0 || selected >= static_cast<int>(tabs_.size())) return;
  Gtk::Button& tab = *tabs_[static_cast<std::size_t>(selected)].button;
  // Inside the viewport a tab's allocation is measured from the row's start, whatever the scroll.
  const Gtk::Allocation box = tab.get_allocation();
  const Glib::RefPtr<Gtk::Adjustment> sideways = get_hadjustment();
  const double start = box.get_x();
  const double end = start + box.get_width();
  const double shown = sideways->get_page_size();
  // Before its first layout a widget reports a width of 1 and the page size may be 0; scrolling by
  // those would land in the wrong place.
  if (shown <= 0 || box.get_width() <= 1) return;
  if (start < sideways->get_value()) {
    sideways->set_value(start);
  } else if (end > sideways->get_value() + shown) {
    // With 300 pixels shown from 100, a tab spanning 380 to 460 ends past 400, so the strip moves
    // to 460 - 300 = 160. A tab starting at 40 would take the branch above and move it to 40.
    sideways->set_value(end - shown);
  }
}

void TabBar::showSelection() {
  const int selected = controller_->index();
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    const bool on = static_cast<int>(i) == selected;
    TextStyle style = labelStyle_;
    // The heavier weight can widen the label, which changes the row's width and leads to another
    // reveal through the adjustment.
    if (on) style.fontWeight = kSelectedWeight;
    const Color color = on ? primary_ : unselected_;
    tabs_[i].label->set_markup(styledText(items_[i].label, style, color));
    // Text tabs have no icon label, so the pointer is null there.
    if (tabs_[i].icon) tabs_[i].icon->set_markup(materialIconMarkup(items_[i].icon, kBottomIconSize, color));
    tabs_[i].mark->setDecoration(on ? selectedMark_ : BoxDecoration{});
  }
}

TabPageView::TabPageView(std::shared_ptr<TabController> controller, const std::vector<Gtk::Widget*>& pages)
    : controller_(std::move(controller)), pages_(pages) {
  set_name("tab_page_view");
  set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  // The stack takes its size from the page shown instead of the largest page.
  set_hhomogeneous(false);
  set_vhomogeneous(false);
  platform::softAssert(static_cast<int>(pages_.size()) == controller_->length(),
                       "a tab page view has one page per tab of its controller");
  // Pages are added before the first showIndex, which skips a page whose parent is not this stack.
  for (Gtk::Widget* page : pages_) add(*page);
  showIndex();
  changed_ = controller_->signalChanged().connect([this] { showIndex(); });
  show_all();
}

TabPageView::~TabPageView() { changed_.disconnect(); }

void TabPageView::showIndex() {
  const int index = controller_->index();
  // A page kept by its screen may have moved on to the view of a rebuild while this one waits to be destroyed.
  if (index >= 0 && index < static_cast<int>(pages_.size()) && pages_[index]->get_parent() == this) {
    set_visible_child(*pages_[index]);
  }
}

Gtk::Widget* makeBottomTabBar(std::shared_ptr<TabController> controller, std::vector<TabBarItem> items,
                              const ThemeData& theme, const std::string& keyPrefix, const std::string& name) {
  // A lowest surface colour with zero alpha counts as not given, and the plain surface colour is
  // used.
  const Color lowest = theme.colorScheme.surfaceContainerLowest.alpha() ? theme.colorScheme.surfaceContainerLowest
                                                                        : theme.colorScheme.surface;
  auto* bar = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = lowest});
  bar->set_name(name);
  bar->set_orientation(Gtk::ORIENTATION_VERTICAL);
  bar->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
  bar->pack_start(
      *Gtk::make_managed<TabBar>(std::move(controller), std::move(items), TabBarForm::iconAboveLabel, theme, keyPrefix),
      false, false);
  // The bar is managed, so the container it is added to takes over its lifetime.
  return bar;
}

}  // namespace tessarel
