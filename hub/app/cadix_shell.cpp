/*
 * Draws the module's chrome around the router's page and keeps it in step with window width,
 * location and chat state. The constructor builds a fixed skeleton with empty slots; `rebuild`
 * fills them. Router moves, size changes and chat providers do not touch the slots themselves but
 * call `scheduleRebuild`, which merges them into one deferred pass. That pass compares the new
 * state with the `built...` fields, so unchanged bars keep their widgets.
 */
#include "hub/app/cadix_shell.h"

#include <gtkmm/overlay.h>
#include <gtkmm/separator.h>

#include <utility>

#include "hub/app/cadix_bar.h"
#include "hub/app/cadix_panel_host.h"
#include "hub/app/cadix_panel_registry.h"
#include "hub/app/cadix_rail.h"
#include "hub/providers/cadix_scope_memory.h"
#include "hub/shared/cadix/cadix_config_scope.h"
#include "hub/shared/cadix/cadix_navigation.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/async/owned_work.h"
#include "platform/router/location.h"
#include "platform/router/navigator.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/utils/bundle_asset.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "shared/src/widgets/chat/state/global_chat_context.h"
#include "shared/src/widgets/context_extensions.h"

namespace cadix {
namespace {

constexpr double kNarrowWidth = 900;
constexpr double kChatWidth = 768;

Gtk::Separator* shellDivider(Gtk::Orientation orientation) {
  auto* line = Gtk::make_managed<Gtk::Separator>(orientation);
  line->show();
  return line;
}

}  // namespace

// Stand-alone at 800 with a chat that asks for the shell, this gives bar, strip and chat, since
// 800 is under 900 but not under 768. Embedded at the same width, only the banner remains.
CadixShellChrome cadixShellChromeFor(double windowWidth, bool embedded, bool chatAsksForShell) {
  const bool narrow = windowWidth < kNarrowWidth;
  return CadixShellChrome{.banner = embedded,
                          .bar = !embedded,
                          .rail = !narrow,
                          .strip = narrow && !embedded,
                          .chat = !embedded && windowWidth >= kChatWidth && chatAsksForShell};
}

CadixShell::CadixShell(tessarel::platform::ProviderContainer& container, std::shared_ptr<const CadixConfig> config,
                       tessarel::platform::NestedContainer& children)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), config_(std::move(config)) {
  set_name("cadix_shell");
  ensureCadixPanelsRegistered();
  scope_ = Gtk::make_managed<CadixConfigScope>(config_);
  pack_start(*scope_, true, true);
  // The module's popovers (the rail's appearance card) lie over the whole shell.
  auto* frame = Gtk::make_managed<Gtk::Overlay>();
  frame->set_name("cadix_shell_frame");
  scope_->pack_start(*frame, true, true);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  frame->add(*column);
  // `top_`, `stripSlot_` and `side_` are lasting slots: `rebuild` empties and refills them, so
  // their order on screen is settled here.
  top_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  top_->set_name("cadix_shell_top");
  column->pack_start(*top_, false, false);
  stripSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  stripSlot_->set_name("cadix_shell_strip");
  column->pack_start(*stripSlot_, false, false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  side_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  side_->set_name("cadix_shell_side");
  row->pack_start(*side_, false, false);

  canvas_ = Gtk::make_managed<Gtk::Overlay>();
  canvas_->set_name("cadix_shell_canvas");
  auto* canvasRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  host_ = Gtk::make_managed<CadixPanelHost>(container_, children.widget());
  canvasRow->pack_start(*host_, true, true);
  dockStrip_ = Gtk::make_managed<Gtk::Box>();
  dockStrip_->set_name("cadix_chat_dock_strip");
  // Keeps the `show_all` below from revealing the strip; its visibility belongs to `rebuild`.
  dockStrip_->set_no_show_all(true);
  canvasRow->pack_start(*dockStrip_, false, false);
  canvas_->add(*canvasRow);
  row->pack_start(*canvas_, true, true);
  column->pack_start(*row, true, true);
  // Runs before the chat panel exists, so the panel's visibility is left to `setShown`.
  show_all();

  if (!config_->embedded) {
    // In the embedded module the application's own shell hosts the chat.
    chat_ = Gtk::make_managed<tessarel::FloatingChatPanel>(
        container_,
        tessarel::FloatingChatPanelOptions{.assetsDir = tessarel::bundleAssetPath(""), .name = "cadix_chat_panel"});
    chat_->setShown(false);
    canvas_->add_overlay(*chat_);
    // The panel floats inside the canvas, so its limits are the canvas's size and not the
    // window's.
    canvas_->signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
      chat_->setAvailableSize(
          {static_cast<double>(allocation.get_width()), static_cast<double>(allocation.get_height())});
    });
    // Neither binding uses the value it is handed; `rebuild` reads both providers itself and so
    // sees the latest state of each.
    tessarel::platform::bindProvider(
        *this, container_, tessarel::globalChatContextProvider,
        [this](const std::optional<tessarel::GlobalChatContextState>&) { scheduleRebuild(); });
    tessarel::platform::bindProvider(*this, container_, tessarel::floatingChatPanelControllerProvider,
                                     [this](const tessarel::FloatingChatPanelState&) { scheduleRebuild(); });
  }
  childrenChanged_ = children.signalChanged().connect([this] { moved(); });
  // Deferred because the shell has no parent during construction, and the navigator is looked up
  // from the shell's place in the widget tree.
  tessarel::platform::runLater(lifetime_, [this] { moved(); });
}

// The slot and the deferred work capture a bare `this`, which sigc++ cannot track in a lambda, so
// both must be cut off before the members go.
CadixShell::~CadixShell() {
  childrenChanged_.disconnect();
  lifetime_.cancel();
}

// Starts at the view itself, so a shell finds itself. A view that is not yet in the tree gets
// null, which is why callers ask when they are mapped.
CadixShell* CadixShell::of(Gtk::Widget& view) {
  for (Gtk::Widget* at = &view; at; at = at->get_parent()) {
    if (auto* shell = dynamic_cast<CadixShell*>(at)) return shell;
  }
  return nullptr;
}

// The rebuild is only queued here, so the panel host and the signal's listeners learn of the move
// while the old bars still stand. Listeners must read the scope from the route, not from the
// chrome.
void CadixShell::moved() {
  const std::string location = tessarel::platform::Navigator::of(*this).location();
  if (location != builtLocation_) scheduleRebuild();
  host_->locationChanged();
  locationChanged_.emit();
  // Only the path is searched, so "/projects" inside a query does not count, and it may stand
  // anywhere, as in "/cadix/projects".
  if (tessarel::platform::Location::parse(location).path.find("/projects") == std::string::npos) return;
  // The location is read afresh after the frame, since the user may have moved on by then; an
  // empty one is not remembered.
  tessarel::platform::runAfterFrame(lifetime_, [this] {
    const std::string shown = tessarel::platform::Navigator::of(*this).location();
    if (shown.empty()) return;
    container_.notifier(cadixScopeMemoryProvider).remember(CadixScope::fromUri(shown));
  });
}

// Compares the window's width, not the allocation. `rebuild` stores the width it used, so the
// layout pass that its new widgets cause does not schedule another one.
void CadixShell::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  if (tessarel::screenWidth(*this) != builtWidth_) scheduleRebuild();
}

void CadixShell::scheduleRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  // Never inside a build or a layout: after it.
  tessarel::platform::runLater(lifetime_, [this] { rebuild(); });
}

void CadixShell::rebuild() {
  // Cleared first, so a change that arrives during this pass can schedule the next.
  rebuildPending_ = false;
  const double width = tessarel::screenWidth(*this);
  const std::string location = tessarel::platform::Navigator::of(*this).location();
  // The conditional yields a temporary copy, which the reference keeps alive to the end of the
  // method. Embedded, it is empty and the provider is not read.
  const std::optional<tessarel::GlobalChatContextState>& chat =
      config_->embedded ? std::optional<tessarel::GlobalChatContextState>()
                        : container_.read(tessarel::globalChatContextProvider);
  chrome_ = cadixShellChromeFor(width, config_->embedded, chat && chat->shellHosted);
  const CadixScope scope = CadixScope::fromUri(location);
  // `builtChrome_` starts empty, so the first pass always builds. Widening from 1000 to 1100 on
  // the same page changes neither value and keeps the bars; a new query alone rebuilds them, as
  // they are made for one scope.
  if (builtChrome_ != chrome_ || builtLocation_ != location) {
    tessarel::discardChildren(*top_);
    if (chrome_.banner) top_->pack_start(*Gtk::make_managed<CadixComingSoonBanner>(), false, false);
    if (chrome_.bar) top_->pack_start(*Gtk::make_managed<CadixBar>(container_, scope), false, false);
    top_->show_all();
    tessarel::discardChildren(*side_);
    if (chrome_.rail) {
      side_->pack_start(*Gtk::make_managed<CadixRail>(container_, scope, config_), false, false);
      side_->pack_start(*shellDivider(Gtk::ORIENTATION_VERTICAL), false, false);
    }
    side_->show_all();
    tessarel::discardChildren(*stripSlot_);
    if (chrome_.strip) {
      stripSlot_->pack_start(*Gtk::make_managed<CadixRailStrip>(container_, scope, config_), false, false);
      stripSlot_->pack_start(*shellDivider(Gtk::ORIENTATION_HORIZONTAL), false, false);
    }
    stripSlot_->show_all();
  }
  // Stands outside the comparison above because the session, the dock state or the dock width can
  // change while chrome and location stay the same.
  if (chat_) {
    const tessarel::FloatingChatPanelState& panel = container_.read(tessarel::floatingChatPanelControllerProvider);
    // True only when `chat` holds a value, so every `chat->` below must stay behind it.
    const bool hosted = chrome_.chat;
    const bool docked = hosted && chat->active && panel.isDocked;
    chat_->setConversation(hosted ? chat->sessionKey : std::string(), hosted ? chat->adapter : nullptr);
    chat_->setShown(hosted && chat->active);
    // The panel is an overlay and takes no room itself; this empty strip reserves its docked width
    // so that the page ends beside it.
    dockStrip_->set_size_request(docked ? static_cast<int>(panel.dockedWidth) : 0, -1);
    dockStrip_->set_visible(docked);
  }
  builtChrome_ = chrome_;
  builtLocation_ = location;
  builtWidth_ = width;
}

}  // namespace cadix
