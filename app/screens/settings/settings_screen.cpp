/*
 * Fills a switcher slot above a page slot from the list of tabs that the company state allows.
 * Changes of company, theme and window width go through rebuildSoon, which queues one rebuild;
 * that remakes the switcher, but replaces the page below only when the selected tab's view name
 * differs from the one shown. Choosing a tab goes through select, which keeps a wide switcher and
 * just moves its selection. These paths share tabs_, selection_ and narrow_, so a rebuild settles
 * all three before it makes the switcher.
 */
#include "app/screens/settings/settings_screen.h"

#include <utility>

#include "app/screens/settings/settings_tab_views.h"
#include "app/services/providers/company_invites.h"
#include "app/services/providers/company_provider.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/content_layout.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/settings_tab_switcher.h"

namespace tessarel {

namespace {

constexpr int kGap = 24;

}  // namespace

SettingsScreen::SettingsScreen(platform::ProviderContainer& container, std::optional<std::string> requestedTab,
                               std::optional<std::string> sub, bool onboarding)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), sub_(std::move(sub)), onboarding_(onboarding) {
  set_name("SettingsScreen");
  selection_.title = std::move(requestedTab);
  column_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  switcherSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  switcherSlot_->set_margin_top(kGap);
  switcherSlot_->set_margin_bottom(kGap);
  column_->pack_start(*switcherSlot_, false, false);
  page_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column_->pack_start(*page_, true, true);
  // No side insets: the tab views keep their own margins, and the widest of them (the members' table) must still fit
  // a 767-pixel window.
  pack_start(*Gtk::make_managed<ContentLayout>(*column_, ContentInsets{}), true, true);
  platform::bindProvider(*this, container_, companyProvider,
                         [this](const platform::AsyncValue<std::shared_ptr<User>>&) { rebuildSoon(); });
  // Watched so that the invitations stay loaded while the screen shows, whichever tab is chosen.
  platform::bindProvider(*this, container_, pendingInvitesProvider,
                         [](const platform::AsyncValue<std::vector<std::shared_ptr<UserRole>>>&) {});
  // The handler just stores the flag; a change reaches the switcher with the next select or
  // rebuild. Preferences that are missing or failed count as motion not reduced.
  platform::bindProvider(*this, container_, uIPreferencesControllerProvider,
                         [this](const platform::AsyncValue<AppUIPreferences>& preferences) {
                           const AppUIPreferences* loaded = preferences.value();
                           reduceMotion_ = loaded && !preferences.hasError() && loaded->reduceMotion;
                         });
  themed_ = ThemeStyleProvider::signalScreenThemeChanged().connect([this](const ThemeData&) { rebuildSoon(); });
  rebuild();
  show_all();
}

// The theme signal does not belong to this screen, and sigc++ does not track a lambda that holds
// `this`, so the connection has to be cut here or the signal would call into a destroyed screen.
SettingsScreen::~SettingsScreen() { themed_.disconnect(); }

// Loading and failure both count as having no company. The value is tested twice because value()
// points to the loaded result, which is itself a pointer that may be null.
bool SettingsScreen::hasCompany() const {
  const auto& state = container_.read(companyProvider);
  return !state.isLoading() && !state.hasError() && state.value() && *state.value();
}

void SettingsScreen::rebuildSoon() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  platform::runLater(scope_, [this] {
    // Cleared before the rebuild, so that a change raised while it runs can queue another one
    // instead of being dropped.
    rebuildPending_ = false;
    rebuild();
  });
}

void SettingsScreen::rebuild() {
  tabs_ = availableSettingsTabs(hasCompany());
  // The list may have gained or lost a tab, so the index is settled against the new list before
  // the switcher and showSelectedView use it.
  selection_.sync(tabs_);
  narrow_ = settingsSwitcherIsNarrow(screenWidth(*this));
  discardChildren(*switcherSlot_);
  SettingsTabSwitcher::Options options{.tabs = tabs_,
                                       .selected = selection_.index,
                                       .narrow = narrow_,
                                       .reduceMotion = reduceMotion_,
                                       .onSelect = [this](int index) {
                                         // Not from inside the pressed control, which a rebuild may take away.
                                         platform::runLater(scope_, [this, index] { select(index); });
                                       }};
  auto* switcher = Gtk::make_managed<SettingsTabSwitcher>(std::move(options), ThemeStyleProvider::currentTheme());
  switcherSlot_->pack_start(*switcher, false, false);
  switcherSlot_->show_all();
  showSelectedView();
}

// A wide switcher stays in place and is told its new index. A narrow one, or a slot without a
// switcher, takes the full rebuild, which ends in showSelectedView as well.
void SettingsScreen::select(int index) {
  selection_.select(tabs_, index);
  auto children = switcherSlot_->get_children();
  auto* switcher = children.empty() ? nullptr : dynamic_cast<SettingsTabSwitcher*>(children.front());
  if (switcher && !narrow_) {
    switcher->setSelected(selection_.index, reduceMotion_);
    showSelectedView();
  } else {
    rebuild();
  }
}

void SettingsScreen::showSelectedView() {
  if (tabs_.empty()) return;
  const SettingsTab& tab = tabs_[static_cast<std::size_t>(selection_.index)];
  // Keeps a view and its state through rebuilds that leave the tab alone: a theme change while
  // "UserSettings" shows stops here. The name is stored as a string of its own because each
  // rebuild replaces tabs_.
  if (shownView_ == tab.view) return;
  shownView_ = std::string(tab.view);
  discardChildren(*page_);
  page_->pack_start(*makeSettingsTabView(container_, tab, sub_, onboarding_), true, true);
  page_->show_all();
}

// The comparison with narrow_ is what ends the cycle: the rebuild stores the new form, so the
// allocation it causes finds both equal and queues nothing.
void SettingsScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  // The switcher's form follows the window after the frame, so a change never feeds back into this layout.
  if (settingsSwitcherIsNarrow(screenWidth(*this)) != narrow_) rebuildSoon();
}

}  // namespace tessarel
