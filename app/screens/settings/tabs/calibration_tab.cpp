/*
 * Hosts the three calibration sub-tabs and the calibration chat, and rearranges them as the window
 * crosses between wide and narrow. Role changes, width changes and bottom bar clicks go through
 * scheduleRebuild(), which folds them into one later rebuild(). That detaches the long-lived
 * widgets, repacks them for the current layout and, after the next frame, brings the global chat
 * into line. A run started in the guide passes through runCalibration() to the chat session; once
 * it is sent, turn_ follows the session's state through a provider binding. Deferred work is tied
 * to scope_.
 */
#include "app/screens/settings/tabs/calibration_tab.h"

#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>
#include <gtkmm/stack.h>
#include <gtkmm/togglebutton.h>

#include <utility>

#include "app/screens/memory/memory_tab.h"
#include "app/screens/settings/tabs/calibration_guide_tab.h"
#include "app/screens/settings/tabs/calibration_step_card.h"
#include "app/screens/settings/tabs/calibration_step_pager.h"
#include "app/screens/settings/tabs/rate_book_tab.h"
#include "app/services/providers/calibration_providers.h"
#include "app/services/providers/calibration_stage_provider.h"
#include "app/services/providers/company_provider.h"
#include "app/services/rate_book/rate_book_presentation.h"
#include "app/widgets/chat/screen_chat_adapters.h"
#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/user_role.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/utils/bundle_asset.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "shared/src/widgets/content_layout.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {
namespace {

// The session binding, the embedded panel and the global chat host share this key, so the wide and
// narrow layouts show one conversation and turn_ watches that same one.
const std::string kTabSessionKey = "calibration";

Gtk::Widget* calibrationTabFace(const std::string& icon, const std::string& label) {
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  face->pack_start(*image, Gtk::PACK_SHRINK);
  face->pack_start(*Gtk::make_managed<Gtk::Label>(label), Gtk::PACK_SHRINK);
  return face;
}

// Mobile below 768; a tab not yet in a window has no width and is laid out wide until its window sizes it, so a
// wide window never shows the narrow layout first.
bool narrowWindow(const Gtk::Widget& tab) {
  const double width = screenWidth(tab);
  return width > 0 && isMobileWidth(width);
}

// The first test covers a role with no value yet, the second a value that holds no role. Both give
// the user scope, and the role binding corrects it through refreshMemories() when the role
// changes.
MemoryScope memoryScopeOf(platform::ProviderContainer& container) {
  const auto& role = container.read(companyRoleProvider);
  return role.value() && *role.value() ? MemoryScope::company : MemoryScope::user;
}

}  // namespace

// An empty optional equals neither word, so it ends at 0 just as an unknown name does. The numbers
// are positions in the key arrays of the constructor and selectSubTab(), which have to keep the
// same order.
int CalibrationTab::subTabIndex(const std::optional<std::string>& sub) {
  if (sub == "rates") return 1;
  if (sub == "memories") return 2;
  return 0;
}

CalibrationTab::CalibrationTab(platform::ProviderContainer& container, std::optional<std::string> sub, bool onboarding)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      onboarding_(onboarding),
      subTab_(subTabIndex(sub)),
      chatHost_(container) {
  set_name("CalibrationTab");
  // Owned by the tab rather than managed, because rebuild() takes it out of its parent and packs
  // it again; a managed widget would be lost on removal.
  subTabArea_ = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  subTabArea_->set_name("calibration_subtab_area");
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  bar->set_homogeneous(true);
  bar->set_name("calibration_subtabs");
  pages_ = Gtk::make_managed<Gtk::Stack>();
  pages_->set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  // Only the page on show sets the width, so a hidden one never holds a narrow window wider.
  pages_->set_hhomogeneous(false);
  const std::pair<const char*, const char*> entries[] = {{"Calibration", "emblem-system-symbolic"},
                                                         {"Rates", "view-list-symbolic"},
                                                         {"Memories", "user-bookmarks-symbolic"}};
  const char* keys[] = {"calibration", "rates", "memories"};
  for (int i = 0; i < 3; ++i) {
    auto* tab = Gtk::make_managed<Gtk::ToggleButton>();
    tab->set_name(std::string("calibration_subtab_") + keys[i]);
    tab->set_relief(Gtk::RELIEF_NONE);
    tab->add(*calibrationTabFace(entries[i].second, entries[i].first));
    tab->signal_clicked().connect([this, i] {
      // Setting a toggle's state clicks it too; only the user's clicks choose.
      if (!syncingTabs_) platform::runLater(scope_, [this, i] { selectSubTab(i); });
    });
    subTabs_[i] = tab;
    bar->pack_start(*tab, true, true);
  }
  guide_ = Gtk::make_managed<CalibrationGuideTab>(
      container_, onboarding_,
      CalibrationPagerCallbacks{
          .onRun = [this](CalibrationRunRequest request) { return runCalibration(std::move(request)); },
          .onOpenChat = [this] { openChat(); },
          .onSkip = nullptr,
          .onBackToReport = nullptr});
  memoriesHost_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  memoriesHost_->set_name("calibration_memories_page");
  memories_ = Gtk::make_managed<MemoryTab>(container_, memoryScopeOf(container_), std::nullopt, true);
  memoriesHost_->pack_start(*memories_, true, true);
  // These keys are the names selectSubTab() passes to set_visible_child(), so a page renamed here
  // must be renamed there too.
  pages_->add(*Gtk::make_managed<KeepAliveTabPage>(*guide_), keys[0]);
  pages_->add(*Gtk::make_managed<KeepAliveTabPage>(*Gtk::make_managed<RateBookTab>(container_)), keys[1]);
  pages_->add(*Gtk::make_managed<KeepAliveTabPage>(*memoriesHost_), keys[2]);
  subTabArea_->pack_start(*bar, Gtk::PACK_SHRINK);
  subTabArea_->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  subTabArea_->pack_start(*pages_, true, true);

  // The role decides the memory scope, what the narrow Chat page shows and whether the global chat
  // gets an adapter, so a change refreshes the memories and rebuilds the layout.
  platform::bindProvider(*this, container_, companyRoleProvider, [this](const auto&) {
    platform::runLater(scope_, [this] { refreshMemories(); });
    scheduleRebuild();
  });
  // The staged documents live as long as the tab; the session's turns end the extraction.
  platform::bindProvider(*this, container_, calibrationStagedFilesProvider, [](const std::vector<std::string>&) {});
  platform::bindProvider(*this, container_, goAgentSessionControllerProvider(kTabSessionKey),
                         [this](const GoAgentSessionState& session) {
                           turn_.sessionChanged(session, container_.notifier(calibrationStagedFilesProvider));
                         });
  // Compares the layout the window now calls for with the one last built, so resizing within one
  // layout costs nothing. Shrinking from 800 to 760 gives 1 against a stored 0 and schedules one
  // rebuild, outside the allocation.
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    if (static_cast<int>(narrowWindow(*this)) != lastMobile_) scheduleRebuild();
  });
  signal_map().connect([this] {
    chatHost_.setRouteVisible(true);
    chatHost_.activate();
    platform::runAfterFrame(scope_, [this] { syncGlobalChat(); });
  });
  signal_unmap().connect([this] {
    chatHost_.setRouteVisible(false);
    chatHost_.deactivate();
  });
  // The rebuild has to come first: a Gtk::Stack switches only to a child that is itself visible,
  // and the show_all() in rebuild() is what makes the pages visible.
  rebuild();
  selectSubTab(subTab_);
}

// The chat host lets go first. The two kept widgets are then taken out of their parents before
// their unique_ptrs destroy them; either may have no parent, as the current layout may not use it,
// and the chat panel may never have been created.
CalibrationTab::~CalibrationTab() {
  chatHost_.releaseNow();
  if (subTabArea_ && subTabArea_->get_parent()) subTabArea_->get_parent()->remove(*subTabArea_);
  if (chatPanel_ && chatPanel_->get_parent()) chatPanel_->get_parent()->remove(*chatPanel_);
}

// An index outside 0 to 2 is ignored and leaves the selection as it was.
void CalibrationTab::selectSubTab(int index) {
  if (index < 0 || index > 2) return;
  subTab_ = index;
  static const char* keys[] = {"calibration", "rates", "memories"};
  pages_->set_visible_child(keys[index]);
  // Guards the loop below, where set_active() fires the click handlers. Clicking the button of the
  // page already shown turns it off, and this loop turns it back on, so exactly one stays pressed.
  syncingTabs_ = true;
  for (int i = 0; i < 3; ++i) {
    if (subTabs_[i]->get_active() != (i == index)) subTabs_[i]->set_active(i == index);
  }
  syncingTabs_ = false;
}

void CalibrationTab::openChat() {
  if (narrowWindow(*this)) {
    openMobileChat();
  } else if (container_.read(floatingChatPanelControllerProvider).isMinimized) {
    container_.notifier(floatingChatPanelControllerProvider).setMinimized(false, {});  // restoring never reads the size
  }
}

// Returns early when the Chat page is already chosen, which saves a rebuild. The choice is kept
// while the window is wide and takes effect when it becomes narrow.
void CalibrationTab::openMobileChat() {
  if (mobileTab_ == 1) return;
  mobileTab_ = 1;
  scheduleRebuild();
}

// A failed load counts as resolved too, so the Chat page leaves its progress view instead of
// waiting for a value that did not come.
bool CalibrationTab::roleResolved() const {
  const auto& role = container_.read(companyRoleProvider);
  return role.value() != nullptr || role.hasError();
}

bool CalibrationTab::mayEdit() const {
  return roleResolved() && RateBookRights::of(container_.read(companyRoleProvider)).canWrite();
}

// Created on first use and then shared, so the global host, the embedded panel and each run work
// with the same adapter object.
std::shared_ptr<const CalibrationChatAdapter> CalibrationTab::adapter() {
  if (!adapter_) adapter_ = std::make_shared<const CalibrationChatAdapter>();
  return adapter_;
}

CalibrationStepPager* CalibrationTab::pager() const { return guide_->pager(); }

void CalibrationTab::refreshMemories() { memories_->setInitialScope(memoryScopeOf(container_)); }

// Several requests before the loop turns give one rebuild. The flag is cleared before rebuild()
// runs, so a request made during it is queued again rather than lost.
void CalibrationTab::scheduleRebuild() {
  if (rebuildDue_) return;
  rebuildDue_ = true;
  platform::runLater(scope_, [this] {
    rebuildDue_ = false;
    rebuild();
  });
}

void CalibrationTab::rebuild() {
  const bool mobile = narrowWindow(*this);
  lastMobile_ = mobile ? 1 : 0;
  guide_->setMobile(mobile);
  // The kept widgets must leave their parents before discardChildren() clears the tab, or they
  // would be discarded with the separator and the bottom bar, which are made anew each time.
  for (Gtk::Widget* kept :
       {static_cast<Gtk::Widget*>(subTabArea_.get()), static_cast<Gtk::Widget*>(chatPanel_.get())}) {
    if (kept && kept->get_parent()) kept->get_parent()->remove(*kept);
  }
  discardChildren(*this);
  if (!mobile) {
    pack_start(*subTabArea_, true, true);
  } else {
    // Only one of the two pages is packed. While the chat is showing, subTabArea_ has no parent
    // but stays alive with its pages and their state.
    pack_start(mobileTab_ == 0 ? *subTabArea_ : *buildChatTab(), true, true);
    pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    bar->set_name("calibration_mobile_bar");
    bar->set_homogeneous(true);
    const std::pair<const char*, const char*> entries[] = {{"Calibration", "calibration_mobile_tab_calibration"},
                                                           {"Chat", "calibration_mobile_tab_chat"}};
    for (int index = 0; index < 2; ++index) {
      auto* tab = Gtk::make_managed<Gtk::ToggleButton>(entries[index].first);
      tab->set_name(entries[index].second);
      // Set before the handler is connected, so drawing the bar does not count as a click and
      // schedule another rebuild. A user's click on the active button switches it off, and the
      // rebuild it schedules draws it pressed again.
      tab->set_active(index == mobileTab_);
      tab->signal_clicked().connect([this, index] {
        mobileTab_ = index;
        scheduleRebuild();
      });
      bar->pack_start(*tab, true, true);
    }
    pack_start(*bar, Gtk::PACK_SHRINK);
  }
  show_all();
  // Waits for a frame so that the mapped state and window width read by syncGlobalChat() belong to
  // the new layout.
  platform::runAfterFrame(scope_, [this] { syncGlobalChat(); });
}

void CalibrationTab::syncGlobalChat() {
  const bool visible = get_mapped();
  chatHost_.setRouteVisible(visible);
  // The host gets no adapter while the tab is unmapped, while the role is unknown or when the user
  // may not edit.
  chatHost_.syncGlobalChat(visible && mayEdit() ? adapter() : nullptr, narrowWindow(*this),
                           {.sessionKey = kTabSessionKey, .mode = ChatPanelMode::primary, .shellHosted = true});
}

Gtk::Widget* CalibrationTab::buildChatTab() {
  auto* tab = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  tab->set_name("calibration_chat_tab");
  // This test has to precede the one for editing: mayEdit() is also false for an unresolved role,
  // so the other order would show the read-only notice while the role is still loading.
  if (!roleResolved()) {
    tab->pack_start(*makeCentredProgress("calibration_chat_loading"), true, true);
    return tab;
  }
  if (!mayEdit()) {
    tab->set_name("calibration_chat_read_only");
    tab->set_valign(Gtk::ALIGN_CENTER);
    tab->set_margin_start(24);
    tab->set_margin_end(24);
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name("changes-prevent-symbolic", Gtk::ICON_SIZE_DIALOG);
    tab->pack_start(*image, Gtk::PACK_SHRINK);
    auto* title = calibrationLabel("Company rate book is read only", "calibration_chat_read_only_title", false, true);
    title->set_justify(Gtk::JUSTIFY_CENTER);
    title->set_xalign(0.5);
    tab->pack_start(*title, Gtk::PACK_SHRINK);
    auto* line = calibrationLabel("Only company owners and admins can extract or edit company rates.",
                                  "calibration_chat_read_only_line", true);
    line->set_justify(Gtk::JUSTIFY_CENTER);
    line->set_xalign(0.5);
    tab->pack_start(*line, Gtk::PACK_SHRINK);
    return tab;
  }
  // Built on the first visit by a user who may edit and reused afterwards, so switching to
  // Calibration and back returns to the same panel.
  if (!chatPanel_) {
    chatPanel_ = std::make_unique<FloatingChatPanel>(
        container_,
        FloatingChatPanelOptions{.embedded = true, .assetsDir = bundleAssetPath(""), .name = "calibration_chat_panel"});
    // An embedded panel has just the space it was allocated, so that size is passed on at every
    // allocation. The handler captures the raw pointer because it is connected to the panel's own
    // signal and goes away with it.
    chatPanel_->signal_size_allocate().connect([panel = chatPanel_.get()](Gtk::Allocation& allocation) {
      panel->setAvailableSize(
          {static_cast<double>(allocation.get_width()), static_cast<double>(allocation.get_height())});
    });
    chatPanel_->setConversation(kTabSessionKey, adapter());
  }
  return chatPanel_.get();
}

platform::Future<bool> CalibrationTab::runCalibration(CalibrationRunRequest request) {
  return runSend(this, std::move(request), scope_.token());
}

// Static, with the token held by the coroutine, so that after the await it can find out whether
// the tab still exists without reading a member.
platform::Future<bool> CalibrationTab::runSend(CalibrationTab* self, CalibrationRunRequest request,
                                               platform::CancellationToken token) {
  auto sending =
      sendCalibrationRun(self->container_.read(platform::containerRefProvider), self->adapter(), std::move(request));
  const std::optional<std::string> error = co_await sending;
  // Once the tab is gone the result is still reported, true when there was no error, but neither
  // the toast nor turn_ may be touched through self.
  if (token.isCancelled()) co_return !error;
  if (error) {
    showErrorToast(*self, "Could not send message: " + *error);
    co_return false;
  }
  // Reached only after a successful send, so a failed message does not start an extraction turn.
  self->turn_.sent();
  co_return true;
}

}  // namespace tessarel
