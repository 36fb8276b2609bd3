/*
 * Keeps a tab switcher and a page slot in step with the company state, the theme and the window's
 * width. A change in one of them asks rebuildLater_ for a rebuild, which recomputes the tab list,
 * brings the selection into range, makes a new switcher and lets showSelectedView decide whether
 * the page must change. The list comes before the selection because the selection is checked
 * against it. A press on a tab goes through select, deferred as well.
 */
#include "hub/screens/cadix_settings_screen.h"

#include <gtkmm/label.h>

#include <memory>

#include "hub/providers/cadix_company_notifier.h"
#include "hub/screens/cadix_settings_tabs.h"
#include "hub/screens/settings/tabs/cadix_company_settings.h"
#include "hub/screens/settings/tabs/cadix_ui_customization.h"
#include "hub/screens/settings/tabs/integrations_tab.h"
#include "hub/screens/settings/tabs/triggers_tab.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/content_layout.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/settings_tab_switcher.h"

namespace cadix {

namespace {

constexpr int kSettingsGap = 24;

// The configuration may leave a view out; an empty box then stands in, so the caller, which
// dereferences the result, has a widget to pack.
Gtk::Widget* hostView(const CadixConfig::HostView& make, tessarel::platform::ProviderContainer& container) {
  return make ? make(container) : Gtk::make_managed<Gtk::Box>();
}

}  // namespace

SettingsScreen::SettingsScreen(tessarel::platform::ProviderContainer& container,
                               std::shared_ptr<const CadixConfig> config)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), config_(std::move(config)) {
  set_name("SettingsScreen");
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name("settings_title");
  title->set_markup("<span size=\"x-large\" weight=\"bold\">Settings</span>");
  title->set_xalign(0);
  title->set_margin_start(16);
  title->set_margin_top(12);
  pack_start(*title, false, false);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  switcherSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  switcherSlot_->set_margin_top(kSettingsGap);
  switcherSlot_->set_margin_bottom(kSettingsGap);
  column->pack_start(*switcherSlot_, false, false);
  page_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->pack_start(*page_, true, true);
  pack_start(*Gtk::make_managed<tessarel::ContentLayout>(*column, tessarel::ContentInsets{}), true, true);
  tessarel::platform::bindProvider(
      *this, container_, companyProvider,
      [this](const tessarel::platform::AsyncValue<std::shared_ptr<tessarel::User>>&) { rebuildLater_.request(); });
  themed_ = tessarel::ThemeStyleProvider::signalScreenThemeChanged().connect(
      [this](const tessarel::ThemeData&) { rebuildLater_.request(); });
  rebuild();
  show_all();
}

// The theme signal is reached through a static call and is not owned by this screen, so its slot,
// which captures this, must be cut before the screen goes.
SettingsScreen::~SettingsScreen() { themed_.disconnect(); }

// A company that is being reloaded counts as absent, so "Users" leaves the list for that time.
bool SettingsScreen::hasCompany() const {
  const auto& state = container_.read(companyProvider);
  return !state.isLoading() && !state.hasError() && state.value() && *state.value();
}

void SettingsScreen::rebuild() {
  tabs_ = cadixSettingsTabs(hasCompany());
  // With "Users" gone the list shrinks from six to five: a selection of 5 ("UI") is past the end
  // and becomes 0, while 2 stays 2 and changes from "Security" to "Integrations".
  selected_ = cadixSettingsIndex(selected_, tabs_);
  narrow_ = tessarel::isMobileWidth(tessarel::screenWidth(*this));
  tessarel::discardChildren(*switcherSlot_);
  tessarel::SettingsTabSwitcher::Options options{
      .tabs = tabs_, .selected = selected_, .narrow = narrow_, .onSelect = [this](int index) {
        // Not from inside the pressed control, which a rebuild may
        // take away.
        tessarel::platform::runLater(scope_, [this, index] { select(index); });
      }};
  auto* switcher = Gtk::make_managed<tessarel::SettingsTabSwitcher>(std::move(options),
                                                                    tessarel::ThemeStyleProvider::currentTheme());
  switcherSlot_->pack_start(*switcher, false, false);
  switcherSlot_->show_all();
  showSelectedView();
}

void SettingsScreen::select(int index) {
  // An index out of range is dropped: a deferred press may arrive after the list has become
  // shorter.
  if (index < 0 || index >= static_cast<int>(tabs_.size())) return;
  selected_ = index;
  auto children = switcherSlot_->get_children();
  auto* switcher = children.empty() ? nullptr : dynamic_cast<tessarel::SettingsTabSwitcher*>(children.front());
  // The wide switcher is updated in place; the narrow one is made anew by a full rebuild.
  if (switcher && !narrow_) {
    switcher->setSelected(selected_, false);
    showSelectedView();
  } else {
    rebuild();
  }
}

void SettingsScreen::showSelectedView() {
  // Guards the index below, since cadixSettingsIndex returns 0 even for an empty list.
  if (tabs_.empty()) {
    shownView_.clear();
    tessarel::discardChildren(*page_);
    return;
  }
  const tessarel::SettingsTab& tab = tabs_[static_cast<std::size_t>(selected_)];
  // The same view name keeps the widget on show, so a rebuild for a theme or width change does not
  // throw away what it holds.
  if (shownView_ == tab.view) return;
  shownView_ = std::string(tab.view);
  tessarel::discardChildren(*page_);
  page_->pack_start(*makeTabView(tab), true, true);
  page_->show_all();
}

// Names with no branch, "CompanySettings" among them, end at the company page, so a new tab needs
// its own branch here.
Gtk::Widget* SettingsScreen::makeTabView(const tessarel::SettingsTab& tab) {
  const std::string_view view = tab.view;
  if (view == "UserSettings") return hostView(config_->userSettings, container_);
  if (view == "SecuritySettings") return hostView(config_->securitySettings, container_);
  if (view == "IntegrationsTab") return Gtk::make_managed<IntegrationsTab>(container_);
  if (view == "TriggersTab") return Gtk::make_managed<TriggersTab>(container_);
  if (view == "UICustomization") return Gtk::make_managed<UICustomization>(container_);
  return Gtk::make_managed<CadixCompanySettings>(container_);
}

void SettingsScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  // The switcher's form follows the window after the frame, so a change never feeds back into this layout.
  if (tessarel::isMobileWidth(tessarel::screenWidth(*this)) != narrow_) rebuildLater_.request();
}

}  // namespace cadix
