/*
 * Builds the title bar and the notebook once, in the constructor, and after that only triggers
 * reloads. The refresh button and the window's return to the active state both end in refreshAll,
 * which asks the same per-scope notifiers that the sections in the tabs watch, so the page never
 * passes data to the sections itself. subject_ is settled before anything else is built, because
 * the second tab, the starting tab and the second refresh all depend on it. watchWindow keeps the
 * one subscription to the enclosing window in step with where the page currently sits.
 */
#include "shared/src/triggers/widgets/trigger_settings_page.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/notebook.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/triggers/providers/board_triggers.h"
#include "shared/src/triggers/widgets/trigger_scope_section.h"
#include "shared/src/widgets/capped_width_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// Both glyphs are Private Use code points, so what they draw depends on the font.
constexpr char32_t kBackGlyph = U'\uE048';
constexpr char32_t kRefreshGlyph = U'\uE145';
constexpr int kBodyMaxWidth = 900;

// A flat icon button whose glyph follows the theme's colour for text on the surface.
Gtk::Button* titleBarButton(const std::string& name, char32_t glyph, const std::string& action) {
  Gtk::Label* icon = makeLineIcon(glyph, 20, ThemeStyleProvider::currentTheme().colorScheme.onSurface);
  // The label gets its first colour from the theme at creation and is redrawn here on a theme
  // change; the size must match the one above or the icon would change size with the theme.
  followScreenTheme(*icon, [icon, glyph](const ThemeData& theme) {
    icon->set_markup(lineIconMarkup(glyph, 20, theme.colorScheme.onSurface));
  });
  Gtk::Button* button = makeIconButton(*icon, action);
  button->set_name(name);
  button->set_valign(Gtk::ALIGN_CENTER);
  return button;
}

}  // namespace

TriggerSettingsPage::TriggerSettingsPage(platform::ProviderContainer& container, TriggerSettingsPageOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("trigger_settings");
  // An unresolvable scope is dropped here, so a set subject_ means that the second tab exists and
  // can be refreshed.
  if (options.scope && options.scope->isResolvable()) subject_ = options.scope;
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bar->set_name("trigger_settings_bar");
  bar->set_margin_start(8);
  bar->set_margin_end(8);
  bar->set_margin_top(8);
  bar->set_margin_bottom(4);
  Gtk::Button* back = titleBarButton("trigger-settings-back", kBackGlyph, "Back");
  // onClose is copied into the handler because `options` ends with the constructor. The navigator
  // is looked up at the click, when the page sits in a widget tree; with no callback and nothing
  // to pop, the click does nothing.
  back->signal_clicked().connect([this, close = options.onClose] {
    if (close) {
      close();
    } else if (const platform::Navigator navigator = platform::Navigator::of(*this); navigator.canPop()) {
      navigator.pop();
    }
  });
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name("trigger_settings_title");
  // The label is created without text, so this callback supplies both the wording and the colour.
  followScreenTheme(*title, [title](const ThemeData& current) {
    title->set_markup(styledText("Triggers", current.textTheme.titleLarge, current.colorScheme.onSurface));
  });
  title->set_xalign(0);
  Gtk::Button* refresh = titleBarButton("trigger-settings-refresh", kRefreshGlyph, "Refresh");
  refresh->signal_clicked().connect([this] { refreshAll(); });
  bar->pack_start(*back, false, false);
  bar->pack_start(*title, true, true);
  bar->pack_start(*refresh, false, false);
  pack_start(*bar, false, false);

  tabs_ = Gtk::make_managed<Gtk::Notebook>();
  tabs_->set_name("trigger_settings_tabs");
  tabs_->set_scrollable(true);
  tabs_->set_show_border(false);
  const auto addTab = [this, &container](const TriggerScope& scope, const std::string& label, const std::string& empty,
                                         const TriggerSettingsConfig& config, const std::string& name) {
    auto* body = Gtk::make_managed<CappedWidthBox>(kBodyMaxWidth);
    body->set_name(name);
    body->pack_start(*Gtk::make_managed<TriggerScopeSection>(container, scope, config, empty), true, true);
    auto* tabLabel = Gtk::make_managed<Gtk::Label>(label);
    tabLabel->set_name(name + "_tab");
    tabs_->append_page(*body, *tabLabel);
  };
  addTab(TriggerScope::owner(), "Your triggers",
         "Nothing runs on your behalf yet. Automations you or your team install will appear here.", options.config,
         "trigger_settings_yours");
  if (subject_) {
    addTab(*subject_, options.subjectLabel, "Nothing is scheduled here yet.", options.config,
           "trigger_settings_subject");
  }
  pack_start(*tabs_, true, true);
  show_all();
  // Runs after show_all because GTK does not switch a notebook to a page whose child is hidden.
  // Index 1 is used only with a subject, so it always names an existing tab.
  tabs_->set_current_page(subject_ && options.initialTab == TriggerSettingsTab::subject ? 1 : 0);
  // The page has no window yet while it is being constructed, so the window is picked up when the
  // page is placed in one, and again whenever it moves.
  signal_hierarchy_changed().connect([this](Gtk::Widget*) { watchWindow(); });
}

// The handler captures `this` but hangs on the window's signal, and the window can outlive the
// page.
TriggerSettingsPage::~TriggerSettingsPage() { activeChanged_.disconnect(); }

void TriggerSettingsPage::watchWindow() {
  // get_toplevel returns the topmost widget even when that is no window, in which case the cast
  // gives null and the page watches nothing.
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  // A move within the same window keeps the subscription and the remembered inactive state.
  if (window == window_) return;
  activeChanged_.disconnect();
  window_ = window;
  // A new window starts with no remembered inactivity, so its first activation does not reload the
  // lists; it must go inactive and then active again.
  wasInactive_ = false;
  if (!window_) return;
  activeChanged_ = window_->property_is_active().signal_changed().connect([this] {
    if (!window_->property_is_active().get_value()) {
      wasInactive_ = true;
    } else if (wasInactive_) {
      wasInactive_ = false;
      refreshAll();
    }
  });
}

void TriggerSettingsPage::refreshAll() {
  const platform::CancellationScope& scope = platform::widgetScope(*this);
  // The two refreshes are spawned separately under the page's widget scope, so the subject's list
  // does not wait for the owner's to finish.
  platform::spawn(scope, container_.notifier(boardTriggersProvider(TriggerScope::owner())).refresh());
  if (subject_) platform::spawn(scope, container_.notifier(boardTriggersProvider(*subject_)).refresh());
}

}  // namespace tessarel
