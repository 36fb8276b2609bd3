/*
 * Lays out a header in its desktop or mobile form while it is constructed, and builds the mobile
 * menu anew each time it is opened. The options are stored in the object, and the click handlers
 * read their callbacks from there. Only the mobile form sets the menu button, which openMobileMenu
 * needs as the popover's anchor. The colours of the bar and its shadow are read from the theme
 * once, during construction.
 */
#include "app/widgets/layouts/assessment_header_chrome.h"

#include <cairomm/context.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <utility>

#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/anchored_popover.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/tab_controller.h"

namespace tessarel {
namespace {

constexpr int kMenuEntryHeight = 48;
constexpr int kBackMinimum = 36;

constexpr int kShadowDepth = 5;

// The bar's light shadow (the theme's shadow colour, else black, at 6 %, 2 down with a blur of 6), drawn as a strip
// under the bar: a decoration's own shadow would inset the bar from the window's edges.
Gtk::Widget* makeBarShadow(const ThemeData& theme) {
  // A shadow colour with zero alpha counts as absent; opaque black then takes its place before the
  // opacity is applied.
  const Color shadow =
      (theme.colorScheme.shadow.alpha() ? theme.colorScheme.shadow : Color{0xFF000000}).withOpacity(0.06);
  auto* strip = Gtk::make_managed<Gtk::DrawingArea>();
  strip->set_name("assessment_header_shadow");
  strip->set_size_request(-1, kShadowDepth);
  // The gradient is made in each draw from the height allocated at that time, so it always reaches
  // zero at the strip's lower edge. Both stops share one colour and only the alpha falls: from
  // 0.06 at the top it is 0.03 halfway down.
  strip->signal_draw().connect([strip, shadow](const Cairo::RefPtr<Cairo::Context>& cr) {
    auto fade = Cairo::LinearGradient::create(0, 0, 0, strip->get_allocated_height());
    const double alpha = shadow.alpha() / 255.0;
    fade->add_color_stop_rgba(0, shadow.red() / 255.0, shadow.green() / 255.0, shadow.blue() / 255.0, alpha);
    fade->add_color_stop_rgba(1, shadow.red() / 255.0, shadow.green() / 255.0, shadow.blue() / 255.0, 0);
    cr->set_source(fade);
    cr->paint();
    return true;
  });
  return strip;
}

}  // namespace

// The parameter is moved into options_ before the body runs, so the body and the handlers must
// read options_; the parameter no longer holds the callbacks.
AssessmentHeaderChrome::AssessmentHeaderChrome(AssessmentHeaderChromeOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), options_(std::move(options)) {
  set_name("assessment_header");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* bar = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surfaceContainerLowest});
  bar->set_orientation(Gtk::ORIENTATION_VERTICAL);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  row->set_name("assessment_header_row");
  auto* back = makeIconButton("assessment_header_back", "arrow_back", options_.backTooltip);
  back->signal_clicked().connect([this] {
    if (options_.onBack) options_.onBack();
  });
  row->pack_start(*back, false, false);

  if (options_.mobile) {
    row->set_size_request(-1, kMobileHeight);
    row->set_margin_start(4);
    row->set_margin_end(4);
    back->set_size_request(kBackMinimum, kBackMinimum);
    menuButton_ = makeIconButton("assessment_header_menu", "more_vert", "Menu");
    menuButton_->signal_clicked().connect([this] { openMobileMenu(); });
    // Packed from the end, so the free width of the row falls between the two buttons.
    row->pack_end(*menuButton_, false, false);
  } else {
    row->set_size_request(-1, kDesktopHeight);
    row->set_margin_start(16);
    row->set_margin_end(16);
    // The controller decides: without one, entries in `tabs` are ignored and the actions still sit
    // at the right.
    if (options_.tabController) {
      auto* tabs = Gtk::make_managed<TabBar>(options_.tabController, options_.tabs, TabBarForm::text, theme,
                                             "assessment_header_tab_");
      tabs->set_name("assessment_header_tab_bar");
      tabs->set_valign(Gtk::ALIGN_FILL);
      row->pack_start(*tabs, true, true);
    }
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    actions->set_name("assessment_header_actions");
    actions->set_valign(Gtk::ALIGN_CENTER);
    // Both an absent function and one that returns null leave the leading view out. The actions
    // below are dereferenced without such a test, so their function must return no null pointers.
    if (Gtk::Widget* leading = options_.leading ? options_.leading() : nullptr) {
      actions->pack_start(*leading, false, false);
    }
    if (options_.actions) {
      for (Gtk::Widget* action : options_.actions()) actions->pack_start(*action, false, false);
    }
    row->pack_end(*actions, false, false);
  }
  bar->pack_start(*row, false, false);
  pack_start(*bar, false, false);
  // The order of packing is the order on screen: bar, shadow, then the optional bottom widget, so
  // the shadow falls between the bar and that widget.
  pack_start(*makeBarShadow(theme), false, false);
  if (options_.bottom) pack_start(*options_.bottom, false, false);
  // This also shows the widgets the caller supplied, with their children. One that must stay
  // hidden needs its no-show-all flag set beforehand.
  show_all();
}

// Asks the builder for the entries at each opening, so labels and enabled states are those of that
// moment. Without a builder the card opens empty; in the desktop form there is no menu button and
// nothing happens.
void AssessmentHeaderChrome::openMobileMenu() {
  if (!menuButton_) return;
  auto* card = Gtk::make_managed<Gtk::Frame>();
  card->set_name("assessment_header_menu_entries");
  card->get_style_context()->add_class("card");
  card->get_style_context()->add_class("background");
  auto* entries = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  entries->property_margin() = 4;
  const std::vector<HeaderMenuEntry> shown =
      options_.mobileMenuBuilder ? options_.mobileMenuBuilder() : std::vector<HeaderMenuEntry>{};
  for (const HeaderMenuEntry& item : shown) {
    auto* entry = Gtk::make_managed<Gtk::Button>();
    entry->set_name("assessment_header_menu_" + item.value);
    nameControl(*entry, item.label);
    entry->set_relief(Gtk::RELIEF_NONE);
    entry->set_size_request(-1, kMenuEntryHeight);
    entry->set_sensitive(item.enabled);
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    content->pack_start(
        *makeColoredIcon(item.icon, 16,
                         item.iconColor.value_or(ThemeStyleProvider::currentTheme().colorScheme.onSurface)),
        false, false);
    content->pack_start(*Gtk::make_managed<Gtk::Label>(item.label), false, false);
    entry->add(*content);
    // The popover is told to close before the choice is reported, so the callback can open or
    // navigate to something else. `value` is copied into the handler because `shown` ends with
    // this function, long before a click.
    entry->signal_clicked().connect([this, entry, value = item.value] {
      closeAnchoredPopover(*entry);
      if (options_.onMobileMenuSelected) options_.onMobileMenuSelected(value);
    });
    entries->pack_start(*entry, false, false);
    if (item.dividerAfter) entries->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  }
  card->add(*entries);
  card->show_all();
  // The returned future is dropped on purpose: choices are reported by the entries' handlers, and
  // nothing here waits for the menu to close.
  static_cast<void>(showAnchoredPopover(*menuButton_, *card));
}

}  // namespace tessarel
