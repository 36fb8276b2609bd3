/*
 * Implements the controls that both bars share: they show provider state and turn clicks into
 * navigation. The picker and the counters are bound to a provider, whose callback runs refresh();
 * that throws the old content away, reads the state again and builds a new face. Clicks end in
 * cadixGo with the location the owner gave, where an empty optional stands for the router's own.
 * Theme callbacks apply the colours, so a change of theme needs no refresh().
 */
#include "hub/app/cadix_module_controls.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>
#include <gtkmm/settings.h>

#include <cmath>
#include <memory>
#include <utility>

#include "hub/app/cadix_chrome_rules.h"
#include "hub/providers/cadix_counters.h"
#include "hub/providers/cadix_scope_memory.h"
#include "hub/providers/project_notifier.h"
#include "hub/shared/cadix/cadix_navigation.h"
#include "hub/shared/cadix/cadix_theme.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/menu_popup.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::BoxDecoration;
using tessarel::Color;
using tessarel::ThemeData;

bool animationsEnabled() {
  auto settings = Gtk::Settings::get_default();
  // Without a settings object, as when there is no default screen, animations count as enabled.
  return !settings || settings->property_gtk_enable_animations().get_value();
}

void setClickCursor(Gtk::Widget& widget) {
  // A widget has its window only once it is realized, so the cursor is set from this signal, and
  // again after each new realization. The captured reference is to the widget that owns the
  // signal.
  widget.signal_realize().connect([&widget] {
    if (auto window = widget.get_window()) {
      window->set_cursor(Gdk::Cursor::create(widget.get_display(), "pointer"));
    }
  });
}

// A counter's pill: the live dot when live, the count in bold and the label smaller, tinted or solid primary.
Gtk::Widget* barCounter(std::int64_t count, const std::string& label, bool tinted, bool live) {
  auto* pill = Gtk::make_managed<tessarel::DecoratedBox>(BoxDecoration{});
  pill->set_name("cadix_bar_counter");
  pill->set_valign(Gtk::ALIGN_CENTER);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->set_margin_start(10);
  row->set_margin_end(10);
  row->set_margin_top(4);
  row->set_margin_bottom(4);
  // Stays null for a pill that is not live; the theme callback below tests it again for that
  // reason.
  CadixLiveDot* dot = live ? Gtk::make_managed<CadixLiveDot>() : nullptr;
  if (dot) row->pack_start(*dot, false, false);
  auto* number = Gtk::make_managed<Gtk::Label>();
  number->set_name("cadix_bar_counter_count");
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_name("cadix_bar_counter_label");
  row->pack_start(*number, false, false);
  row->pack_start(*text, false, false);
  pill->add(*row);
  // Captures by value, since the callback runs after this function has returned. The count and
  // label are thereby fixed for the life of the pill: a new count needs a new pill.
  tessarel::followScreenTheme(*pill, [=](const ThemeData& theme) {
    const Color content = tinted ? theme.colorScheme.primary : theme.colorScheme.onPrimary;
    pill->setDecoration({.color = tinted ? theme.colorScheme.primary.withOpacity(0.10) : theme.colorScheme.primary,
                         .border = cadixChipBorder(theme),
                         .radius = cadixChromeRadius(theme)});
    number->set_markup(tessarel::textSpan(std::to_string(count), {.color = content, .points = 12, .weight = 700}));
    // The factor scales the opacity the colour already has: 1.0 becomes 0.85, and 0.5 would become
    // 0.425.
    text->set_markup(
        tessarel::textSpan(label, {.color = content.withOpacity(content.opacity() * 0.85), .points = 10.5}));
    if (dot) dot->setColor(content);
  });
  // The counters that hold a pill set no-show-all, so a show_all further up does not reach its
  // contents.
  pill->show_all();
  return pill;
}

}  // namespace

// A given value wins even if it is an empty string. Otherwise the router is asked at the moment of
// the call, so the answer can change from one click to the next.
std::string controlLocation(Gtk::Widget& view, const std::optional<std::string>& given) {
  return given ? *given : tessarel::platform::Navigator::of(view).location();
}

// The selected module is fixed here and the buttons are not rebuilt, so showing another selection
// takes a new switch.
CadixModuleSwitch::CadixModuleSwitch(tessarel::platform::ProviderContainer& container, CadixModule module,
                                     std::optional<std::string> location, bool compact, bool mobile)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 2), container_(container), location_(std::move(location)) {
  set_name("cadix_module_switch");
  set_valign(Gtk::ALIGN_CENTER);
  auto* frame = Gtk::make_managed<tessarel::DecoratedBox>(BoxDecoration{});
  frame->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  frame->set_spacing(2);
  for (const CadixModule each : {CadixModule::finance, CadixModule::project}) {
    const bool selected = each == module;
    const std::string label = moduleLabel(each);
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_name(each == CadixModule::finance ? "cadix_module_finance" : "cadix_module_project");
    button->set_relief(Gtk::RELIEF_NONE);
    auto* face = Gtk::make_managed<tessarel::DecoratedBox>(BoxDecoration{});
    auto* text = Gtk::make_managed<Gtk::Label>();
    if (mobile) {
      Gtk::Label* icon =
          tessarel::makeMaterialIcon(each == CadixModule::finance ? "account_balance_wallet" : "account_tree", 18);
      icon->set_margin_start(8);
      icon->set_margin_end(8);
      face->add(*icon);
      // The icon form packs no text into the button, so the module's label is handed over here
      // instead.
      tessarel::nameIconControl(*button, label);
    } else {
      text->set_margin_start(compact ? 8 : 14);
      text->set_margin_end(compact ? 8 : 14);
      face->add(*text);
    }
    // On screen the selection shows only in colours; the description carries it to assistive
    // technology.
    if (auto accessible = button->get_accessible(); accessible && selected) accessible->set_description("selected");
    tessarel::followScreenTheme(*face, [face, text, label, selected](const ThemeData& theme) {
      face->setDecoration({.color = selected ? theme.colorScheme.primaryContainer : tessarel::kTransparent,
                           .radius = cadixChromeRadius(theme)});
      text->set_markup(tessarel::textSpan(
          label, {.color = selected ? theme.colorScheme.onPrimaryContainer : theme.colorScheme.onSurfaceVariant,
                  .weight = 600}));
    });
    button->add(*face);
    // The selected button gets no handler, so clicking the current module does nothing.
    if (!selected) {
      button->signal_clicked().connect([this, each] {
        std::optional<std::string> projectId;
        if (each == CadixModule::project) {
          // Read at the click rather than at construction, so the scope remembered by then counts.
          // A switch to finance passes no project id.
          const std::optional<CadixScope>& remembered = container_.read(cadixScopeMemoryProvider);
          if (remembered) projectId = remembered->projectId;
        }
        cadixGo(*this, each, CadixGoOptions{.currentUri = location_, .projectId = projectId});
      });
    }
    frame->pack_start(*button, false, false);
  }
  tessarel::followScreenTheme(*frame, [frame](const ThemeData& theme) {
    frame->setDecoration({.color = theme.colorScheme.surfaceContainerLow,
                          .border = cadixChipBorder(theme),
                          .radius = cadixChromeRadius(theme)});
  });
  pack_start(*frame, false, false);
  show_all();
}

CadixProjectPicker::CadixProjectPicker(tessarel::platform::ProviderContainer& container, CadixScope scope,
                                       std::optional<std::string> location, bool compact)
    : container_(container), scope_(std::move(scope)), location_(std::move(location)), compact_(compact) {
  set_name("project_picker");
  set_valign(Gtk::ALIGN_CENTER);
  setClickCursor(*this);
  // The constructor makes no face itself; what the picker shows comes from refresh().
  tessarel::platform::bindProvider(*this, container_, projectProvider, [this](const auto&) { refresh(); });
}

// Gives pairs of menu text and value. The first is present even without a list, and its "-" stands
// for no project, which choose() turns back into an empty id.
std::vector<std::pair<std::string, std::string>> CadixProjectPicker::entries() const {
  std::vector<std::pair<std::string, std::string>> listed{{"All projects", "-"}};
  const auto& state = container_.read(projectProvider);
  // Loading is not tested here: a list still held during a reload is offered, whereas refresh()
  // treats loading as having no list.
  if (state.value() && !state.hasError()) {
    for (const auto& project : *state.value()) {
      // A project without an id is left out, as choosing it could not name a target.
      if (project && project->id) listed.emplace_back(projectPickerEntry(*project), *project->id);
    }
  }
  return listed;
}

void CadixProjectPicker::choose(const std::string& value) {
  std::optional<std::string> projectId;
  if (value != "-") projectId = value;
  // Passes the scope's section along, so that changing the project keeps the section.
  cadixGo(*this, CadixModule::project,
          CadixGoOptions{.currentUri = location_, .section = scope_.section, .projectId = projectId});
}

void CadixProjectPicker::refresh() {
  tessarel::discardChildren(*this);
  const auto& state = container_.read(projectProvider);
  // Static, so that the reference bound below stays valid when there is no list to use. With this
  // empty list the face reads "All projects" while loading or after an error.
  static const std::vector<std::shared_ptr<tessarel::Assessment>> kNone;
  const auto& projects = state.value() && !state.hasError() && !state.isLoading() ? *state.value() : kNone;
  const std::string name = projectPickerLabel(projects, scope_);
  auto* face = Gtk::make_managed<tessarel::DecoratedBox>(BoxDecoration{});
  face->set_name("project_picker_face");
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_name("project_picker_label");
  if (compact_) {
    face->set_size_request(36, 36);
    Gtk::Label* icon = tessarel::makeMaterialIcon("workspaces", 18);
    icon->set_hexpand(true);
    face->pack_start(*icon, true, true);
    // The square shows an icon only, so the project's name moves into the tooltip.
    set_tooltip_text("Project: " + name);
    text->set_text(name);
  } else {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    row->set_margin_start(12);
    row->set_margin_end(8);
    row->set_margin_top(6);
    row->set_margin_bottom(6);
    // Together with the limit of 32 characters this cuts a long name with an ellipsis rather than
    // widening the bar.
    text->set_ellipsize(Pango::ELLIPSIZE_END);
    text->set_max_width_chars(32);
    row->pack_start(*text, false, false);
    row->pack_start(*tessarel::makeMaterialIcon("arrow_drop_down", 18), false, false);
    face->add(*row);
    set_tooltip_text("Switch project");
  }
  // The name is captured by value because the callback outlives this call.
  tessarel::followScreenTheme(*face, [face, text, name](const ThemeData& theme) {
    face->setDecoration({.color = theme.colorScheme.surfaceContainerLow,
                         .border = cadixChipBorder(theme),
                         .radius = cadixChromeRadius(theme)});
    text->set_markup(tessarel::textSpan(name, {.color = theme.colorScheme.onSurface, .weight = 600}));
  });
  if (!compact_) face->set_size_request(-1, -1);
  add(*face);
  show_all();
}

bool CadixProjectPicker::on_button_release_event(GdkEventButton* event) {
  // Other buttons are left to further handlers by returning false; only the primary one opens the
  // menu.
  if (event->button != 1) return false;
  openMenu();
  return true;
}

void CadixProjectPicker::openMenu() {
  // A new menu is made for each opening, so its entries match the list held at that moment.
  auto* menu = Gtk::make_managed<Gtk::Menu>();
  menu->set_name("project_picker_menu");
  bool first = true;
  for (const auto& [text, value] : entries()) {
    auto* item = Gtk::make_managed<Gtk::MenuItem>(text);
    item->set_name("project_picker_entry_" + value);
    // The value is copied into the handler, since the vector returned by entries() is gone after
    // the loop.
    item->signal_activate().connect([this, value = value] { choose(value); });
    menu->append(*item);
    // Sets "All projects" apart from the real projects.
    if (first) menu->append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
    first = false;
  }
  // GTK destroys an attached menu together with its widget. The item handlers rely on that, as
  // they hold a pointer to the picker.
  menu->attach_to_widget(*this);
  menu->show_all();
  // Below the face. A margin set on the open menu (what placed it before) moved its items out of its window.
  tessarel::popUpMenuAt(*menu, *this, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST);
}

double liveDotOpacity(double millisecondsIntoCycle) {
  const double t = std::fmod(millisecondsIntoCycle, CadixLiveDot::kCycleMs) / CadixLiveDot::kCycleMs;
  const double half = t < 0.5 ? t * 2 : (1 - t) * 2;
  return 1.0 - 0.75 * half;
}

CadixLiveDot::CadixLiveDot() {
  set_name("cadix_live_dot");
  set_size_request(6, 6);
  set_valign(Gtk::ALIGN_CENTER);
  // Without a tick callback opacity_ keeps its initial value and the dot stands still.
  if (!animationsEnabled()) return;
  tick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
    // The frame time is in microseconds, hence the division. The phase comes from the clock and
    // not from the dot's creation, so a dot rebuilt by a refresh goes on in step. Returning true
    // keeps the callback installed.
    opacity_ = liveDotOpacity(static_cast<double>(clock->get_frame_time()) / 1000.0);
    queue_draw();
    return true;
  });
}

// The tick callback goes with the widget.
CadixLiveDot::~CadixLiveDot() = default;

void CadixLiveDot::setColor(tessarel::Color color) {
  color_ = color;
  queue_draw();
}

bool CadixLiveDot::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // Cairo wants channels from 0 to 1. The pulse multiplies the colour's own opacity, so a
  // translucent colour stays translucent at its peak.
  cr->set_source_rgba(color_.red() / 255.0, color_.green() / 255.0, color_.blue() / 255.0, color_.opacity() * opacity_);
  // A radius of 3 around (3, 3) fills exactly the 6 by 6 requested in the constructor; the two
  // have to change together.
  cr->arc(3, 3, 3, 0, 2 * M_PI);
  cr->fill();
  return true;
}

CadixOverrideCounter::CadixOverrideCounter(tessarel::platform::ProviderContainer& container,
                                           std::optional<std::string> location)
    : container_(container), location_(std::move(location)) {
  set_name("override_counter");
  set_valign(Gtk::ALIGN_CENTER);
  // Keeps a show_all on the bar from revealing a counter of zero; refresh() alone decides whether
  // it is visible.
  set_no_show_all(true);
  setClickCursor(*this);
  tessarel::platform::bindProvider(*this, container_, cadixOverrideCountProvider,
                                   [this](const tessarel::platform::AsyncValue<std::int64_t>&) { refresh(); });
}

void CadixOverrideCounter::refresh() {
  tessarel::discardChildren(*this);
  const auto& state = container_.read(cadixOverrideCountProvider);
  // Loading, failure and a missing value all count as zero, which hides the counter and also makes
  // a click do nothing.
  count_ = state.value() && !state.hasError() && !state.isLoading() ? *state.value() : 0;
  set_visible(count_ > 0);
  if (count_ > 0) add(*barCounter(count_, overrideCounterLabel(count_), true, false));
  // Called on the child because no-show-all would make the same call on the counter itself do
  // nothing.
  if (count_ > 0) get_child()->show_all();
}

bool CadixOverrideCounter::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1 || count_ <= 0) return false;
  // Resolved at the click to learn module and project: the jump changes the section to "intercept"
  // but stays in that module and keeps the project.
  const std::string location = controlLocation(*this, location_);
  const CadixScope scope = CadixScope::fromUri(location);
  cadixGo(*this, scope.module,
          CadixGoOptions{.currentUri = location_,
                         .section = sectionById(scope.module, std::string_view("intercept")),
                         .projectId = scope.projectId});
  return true;
}

// Display only: unlike the override counter it takes no location and handles no click.
CadixAwaitingCounter::CadixAwaitingCounter(tessarel::platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL), container_(container) {
  set_name("awaiting_counter");
  set_valign(Gtk::ALIGN_CENTER);
  set_no_show_all(true);
  tessarel::platform::bindProvider(*this, container_, cadixAwaitingProvider,
                                   [this](const tessarel::platform::AsyncValue<AwaitingCounts>&) { refresh(); });
}

void CadixAwaitingCounter::refresh() {
  tessarel::discardChildren(*this);
  const auto& state = container_.read(cadixAwaitingProvider);
  // The value is tested first because the later terms dereference it. A result marked unavailable
  // hides the counter whatever its total says.
  const bool shown = state.value() && !state.hasError() && !state.isLoading() && !state.value()->unavailable &&
                     state.value()->total > 0;
  set_visible(shown);
  if (!shown) return;
  // Solid primary with the live dot, where the override counter is tinted and has none.
  Gtk::Widget* counter = barCounter(state.value()->total, "awaiting you", false, true);
  pack_start(*counter, false, false);
  counter->show_all();
}

}  // namespace cadix
