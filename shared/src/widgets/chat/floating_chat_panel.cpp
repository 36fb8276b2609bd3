/*
 * Shows one chat conversation as an embedded panel, a floating window, a docked column or a
 * bubble. Buttons and drags do not move widgets themselves: they write to the shared record
 * through its controller, whose notification runs apply(), and apply() works out the shape, the
 * visible controls and the rectangle that the parent overlay's handler hands back. A floating
 * panel needs a positive area from setAvailableSize() before it can be placed. Separately,
 * setConversation() fills the header and the transcript column for a session key and rebuilds both
 * when the key changes.
 */
#include "shared/src/widgets/chat/floating_chat_panel.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/stack.h>
#include <sigc++/adaptors/track_obj.h>

#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/widget_binding.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/chat_composer.h"
#include "shared/src/widgets/chat/chat_goal_chip.h"
#include "shared/src/widgets/chat/chat_history_panel.h"
#include "shared/src/widgets/chat/chat_panel_transcript.h"
#include "shared/src/widgets/chat/chat_peer_session_view.h"
#include "shared/src/widgets/chat/chat_plan_strip.h"
#include "shared/src/widgets/chat/chat_session_selector.h"
#include "shared/src/widgets/chat/chat_subagent_transcript.h"
#include "shared/src/widgets/chat/state/authenticated_chat_session_provider.h"
#include "shared/src/widgets/daily_mascot_avatar.h"
#include "shared/src/widgets/icon_button.h"

namespace tessarel {
namespace {

constexpr int kPanelHeaderHeight = 48;

// Builds a header button that show_all() skips, so apply() can decide from the shape whether it
// appears. The image needs its own show() because show_all() does not reach inside such a button.
Gtk::Button* headerButton(const char* name, const char* icon, const char* tooltip) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_image_from_icon_name(icon, Gtk::ICON_SIZE_MENU);
  button->set_relief(Gtk::RELIEF_NONE);
  nameIconControl(*button, tooltip);
  button->set_no_show_all(true);
  button->get_image()->show();
  return button;
}

// The pointer of the gesture's current event on the screen: the panel moves under a drag, so offsets in its own
// coordinates would drift.
Point2D rootPointOf(Gtk::GestureDrag& drag) {
  const GdkEvent* event = drag.get_last_event(drag.get_current_sequence());
  double x = 0;
  double y = 0;
  if (event) gdk_event_get_root_coords(event, &x, &y);
  return {x, y};
}

Size2D allocatedSize(const Gtk::Widget& widget) {
  return {static_cast<double>(widget.get_allocated_width()), static_cast<double>(widget.get_allocated_height())};
}

}  // namespace

FloatingChatPanel::FloatingChatPanel(platform::ProviderContainer& container, FloatingChatPanelOptions options)
    : container_(container), options_(std::move(options)) {
  if (options_.name.empty()) options_.name = options_.embedded ? "embedded_chat_panel" : "global_chat_panel";
  set_name(options_.name);
  // With a window of its own the panel can receive pointer motion and carry a cursor, which the
  // resize edges rely on.
  set_visible_window(true);
  add_events(Gdk::POINTER_MOTION_MASK | Gdk::LEAVE_NOTIFY_MASK);
  get_style_context()->add_class("background");
  get_style_context()->add_class("chat_panel");
  // Comes before the bindings, whose callbacks run apply(), and apply() uses the stack, buttons
  // and strip created here.
  build();
  platform::bindProvider(*this, container_, authenticatedChatSessionProvider, [this](const bool& signedIn) {
    signedIn_ = signedIn;
    apply();
  });
  // An embedded panel fills its parent whatever the record's position or size, so it does not
  // follow the record's changes.
  if (!options_.embedded) {
    platform::bindProvider(*this, container_, floatingChatPanelControllerProvider,
                           [this](const FloatingChatPanelState&) { apply(); });
  }
}

FloatingChatPanelController& FloatingChatPanel::controller() {
  return container_.notifier(floatingChatPanelControllerProvider);
}

void FloatingChatPanel::build() {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  add(*row);

  dockStrip_ = Gtk::make_managed<Gtk::EventBox>();
  dockStrip_->set_name("chat_panel_dock_strip");
  dockStrip_->set_size_request(kDockStripWidth, -1);
  dockStrip_->set_no_show_all(true);
  // The cursor belongs to the widget's window, which does not exist until the strip is realized.
  dockStrip_->signal_realize().connect(
      [this] { dockStrip_->get_window()->set_cursor(Gdk::Cursor::create(get_display(), "col-resize")); });
  row->pack_start(*dockStrip_, false, false);

  stack_ = Gtk::make_managed<Gtk::Stack>();
  // Each face at its own size: the bubble must not ask for the room of the whole panel.
  stack_->set_homogeneous(false);
  row->pack_start(*stack_, true, true);

  auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  header_ = Gtk::make_managed<Gtk::EventBox>();
  header_->set_name("chat_panel_header");
  auto* headerRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  headerRow->get_style_context()->add_class("chat_panel_header");
  headerRow->set_size_request(-1, kPanelHeaderHeight);
  auto* avatar = Gtk::make_managed<DailyTuvoAvatar>(options_.assetsDir, 28);
  avatar->set_valign(Gtk::ALIGN_CENTER);
  auto* title = Gtk::make_managed<Gtk::Label>(kTitle);
  title->set_name("chat_panel_title");
  title->set_xalign(0);
  headerRow->pack_start(*avatar, false, false);
  headerRow->pack_start(*title, true, true);
  // The conversation's goal and auto-answer controls, given with its key.
  headerSession_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  headerSession_->set_name("chat_panel_header_session");
  headerSession_->set_valign(Gtk::ALIGN_CENTER);
  headerRow->pack_start(*headerSession_, false, false);
  dockButton_ = headerButton("chat_panel_dock_button", "view-dual-symbolic", "Dock to side");
  minimizeButton_ = headerButton("chat_panel_minimize_button", "window-minimize-symbolic", "Minimize");
  undockButton_ = headerButton("chat_panel_undock_button", "view-restore-symbolic", "Undock");
  clearButton_ = headerButton("chat_panel_clear_button", "edit-clear-all-symbolic", "Clear chat");
  // pack_end() fills from the right, so the order on screen is the reverse of this list: clear,
  // dock, minimize, undock.
  for (Gtk::Button* button : {undockButton_, minimizeButton_, dockButton_, clearButton_}) {
    headerRow->pack_end(*button, false, false);
  }
  clearButton_->signal_clicked().connect([this] {
    // There is no conversation until setConversation() gets a key, and none again after it gets an
    // empty one.
    if (conversation_) conversation_->clearChat();
  });
  // Dock and undock both flip the same flag. apply() shows the first only while floating and the
  // second only while docked, so the two are not on screen together.
  dockButton_->signal_clicked().connect([this] { controller().toggleDocked(); });
  undockButton_->signal_clicked().connect([this] { controller().toggleDocked(); });
  minimizeButton_->signal_clicked().connect([this] { controller().setMinimized(true, available_); });
  header_->add(*headerRow);
  panel->pack_start(*header_, false, false);

  transcript_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  transcript_->set_name("chat_panel_transcript");
  panel->pack_start(*transcript_, true, true);
  stack_->add(*panel, "panel");

  auto* bubble = Gtk::make_managed<Gtk::Button>();
  bubble->set_name("chat_panel_bubble");
  bubble->set_size_request(static_cast<int>(FloatingChatPanelState::kBubbleSize.width),
                           static_cast<int>(FloatingChatPanelState::kBubbleSize.height));
  bubble->set_relief(Gtk::RELIEF_NONE);
  nameIconControl(*bubble, "Open chat");
  bubble->add(*Gtk::make_managed<DailyTuvoAvatar>(options_.assetsDir, 48));
  bubble->signal_clicked().connect([this] { controller().expandFromMinimized(available_); });
  stack_->add(*bubble, "bubble");

  // The header moves a floating panel; the panel's own press starts a resize only on an edge or a corner, before
  // its children see it.
  moveDrag_ = Gtk::GestureDrag::create(*header_);
  // A docked or embedded panel has no position to move, so the press is denied and left to other
  // handlers.
  moveDrag_->signal_drag_begin().connect([this](double, double) {
    if (shape_ != ChatPanelShape::floating) {
      moveDrag_->set_state(Gtk::EVENT_SEQUENCE_DENIED);
      return;
    }
    // The record's position and the pointer are both noted at the start, so each update is worked
    // out from the whole distance travelled and small errors do not add up.
    dragStart_ = container_.read(floatingChatPanelControllerProvider).position;
    pointerStart_ = rootPointOf(*moveDrag_.operator->());
    applyCursor("grabbing");
  });
  moveDrag_->signal_drag_update().connect([this](double, double) {
    if (shape_ != ChatPanelShape::floating) return;
    const Point2D pointer = rootPointOf(*moveDrag_.operator->());
    // With a start position of (100, 50) and a pointer that went from (500, 300) to (520, 290),
    // the new position is (120, 40).
    controller().updatePosition(
        {dragStart_.x + pointer.x - pointerStart_.x, dragStart_.y + pointer.y - pointerStart_.y}, available_);
  });
  moveDrag_->signal_drag_end().connect([this](double, double) { applyCursor("grab"); });
  header_->signal_realize().connect(
      [this] { header_->get_window()->set_cursor(Gdk::Cursor::create(get_display(), "grab")); });

  resizeDrag_ = Gtk::GestureDrag::create(*this);
  resizeDrag_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  // Here x and y are relative to the panel, as the search for an edge or corner needs; the updates
  // use screen points instead, because a resize can move the panel's own origin.
  resizeDrag_->signal_drag_begin().connect([this](double x, double y) {
    resizing_ =
        shape_ == ChatPanelShape::floating ? chatPanelResizeHandleAt({x, y}, allocatedSize(*this)) : std::nullopt;
    // A press away from the edges, or in another shape, is denied so that the buttons and text
    // below still get it.
    if (!resizing_) {
      resizeDrag_->set_state(Gtk::EVENT_SEQUENCE_DENIED);
      return;
    }
    // Claiming the sequence takes it from the gestures below, so a press on the header's upper
    // edge resizes the panel without also moving it.
    resizeDrag_->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
    const FloatingChatPanelState& state = container_.read(floatingChatPanelControllerProvider);
    resizeStart_ = {state.size, state.position};
    pointerStart_ = rootPointOf(*resizeDrag_.operator->());
  });
  resizeDrag_->signal_drag_update().connect([this](double, double) {
    if (!resizing_) return;
    const Point2D pointer = rootPointOf(*resizeDrag_.operator->());
    // Each frame is computed from the one at the start of the drag, not from the last update. Size
    // and position are then written together, because pulling the left or top edge changes both.
    const ChatPanelFrame frame =
        resizedChatPanelFrame(*resizing_, resizeStart_, {pointer.x - pointerStart_.x, pointer.y - pointerStart_.y});
    controller().updateSize(frame.size, frame.position, available_);
  });
  resizeDrag_->signal_drag_end().connect([this](double, double) { resizing_.reset(); });

  dockDrag_ = Gtk::GestureDrag::create(*dockStrip_);
  // Keeps the width and the pointer of the moment the drag began, from which each update derives
  // the wanted width.
  dockDrag_->signal_drag_begin().connect([this](double, double) {
    dockedWidthStart_ = container_.read(floatingChatPanelControllerProvider).dockedWidth;
    pointerStart_ = rootPointOf(*dockDrag_.operator->());
  });
  dockDrag_->signal_drag_update().connect([this](double, double) {
    // The record takes a step from its present width: the step that brings it to the start width less the drag.
    const double target = dockedWidthStart_ - (rootPointOf(*dockDrag_.operator->()).x - pointerStart_.x);
    controller().updateDockedWidth(container_.read(floatingChatPanelControllerProvider).dockedWidth - target,
                                   available_.width);
  });
  // Ends in show_all_vfunc(), which runs apply(), so it has to stay after the last widget is
  // built.
  show_all();
}

// Tells the panel whether its host currently shows it.
void FloatingChatPanel::setShown(bool shown) {
  // Worked out before the flag is overwritten, so that only a change from hidden to shown counts
  // as taking the conversation back. A repeated setShown(true) does not place the panel again, and
  // a record without a position is left to apply(), which schedules that case itself.
  const bool taken = shown && !shownByHost_;
  shownByHost_ = shown;
  // The record is shared with the other host's panel, which placed it in its own area while it held the
  // conversation: taken back, this panel places it again in the area at hand.
  if (taken && !container_.read(floatingChatPanelControllerProvider).needsPositionInit()) schedulePlacement();
  apply();
}

// Shows the content but not the panel itself: apply() decides that, so a host's show_all() cannot
// reveal a panel that is signed out or hidden by its host.
void FloatingChatPanel::show_all_vfunc() {
  if (Gtk::Widget* child = get_child()) child->show_all();
  apply();
}

void FloatingChatPanel::on_parent_changed(Gtk::Widget* previousParent) {
  Gtk::EventBox::on_parent_changed(previousParent);
  // The handler sits on the old parent, so it is dropped before looking at the new one. Under a
  // parent that is not an overlay no handler is connected, and that parent places the panel its
  // own way.
  overlayPlacement_.disconnect();
  auto* overlay = dynamic_cast<Gtk::Overlay*>(get_parent());
  if (!overlay) return;
  // Before the overlay's own placement, which would count the offset as margin inside the child's window.
  overlayPlacement_ = overlay->signal_get_child_position().connect(
      [this](Gtk::Widget* child, Gdk::Rectangle& box) {
        // The signal is emitted for each child of the overlay; returning false leaves the others
        // to the overlay's own placement.
        if (child != this) return false;
        // Docked, exactly the width of the column the host keeps for it: at its natural width the panel would reach
        // over the page beside the column.
        if (shape_ == ChatPanelShape::docked && get_parent()) {
          // In an overlay 1200 wide with a docked width of 400, the box starts at x = 800 and
          // takes the full height.
          const int width = static_cast<int>(container_.read(floatingChatPanelControllerProvider).dockedWidth);
          const Gtk::Widget& overlay = *get_parent();
          box = Gdk::Rectangle(overlay.get_allocated_width() - width, 0, width, overlay.get_allocated_height());
          return true;
        }
        // Without a rectangle, as when embedded, the overlay places the panel by its alignment.
        if (!placed_) return false;
        box = *placed_;
        return true;
      },
      false);
}

// An unchanged size schedules nothing, so a host may report its size as often as it likes.
void FloatingChatPanel::setAvailableSize(Size2D size) {
  if (size == available_) return;
  available_ = size;
  schedulePlacement();
}

void FloatingChatPanel::schedulePlacement() {
  // Requests made before the frame ends collapse into one, which reads available_ when it runs and
  // so uses the newest size. An embedded panel has no place to work out, and a zero area cannot
  // hold one.
  if (options_.embedded || reAnchorPending_ || available_.width <= 0 || available_.height <= 0) return;
  reAnchorPending_ = true;
  // The record is written after the frame that brought the new size.
  platform::runAfterFrame(scope_, [this] {
    // Cleared before anything else, also ahead of the return for a hidden panel; left set, it
    // would block later requests.
    reAnchorPending_ = false;
    // A hidden panel's area is not where the conversation is drawn: the shown one places the shared record.
    if (!shownByHost_) return;
    FloatingChatPanelController& panel = controller();
    // A record without a position gets the default one; otherwise the panel keeps its place
    // relative to the bottom right corner of the new area.
    if (panel.state().needsPositionInit()) {
      panel.initializeDefaultPosition(available_);
    } else {
      panel.reAnchorBottomRight(available_, panel.state().isMinimized);
    }
  });
}

// Gives the panel its conversation. The same key with another adapter updates the present widgets
// and so keeps the composer; a different key rebuilds header and column; an empty key clears them.
void FloatingChatPanel::setConversation(const std::string& sessionKey,
                                        std::shared_ptr<const ChatDomainAdapter> adapter) {
  if (!connection_) {
    // With no connection yet there is also nothing built, so an empty key has nothing to clear.
    // Once a connection exists, an empty key is passed on to it as well.
    if (sessionKey.empty()) return;
    connection_ = std::make_unique<ChatPanelConnection>(container_, sessionKey, adapter, [] {});
  } else {
    connection_->update(sessionKey, adapter);
  }
  // The composer is created and dropped together with the conversation, so it needs no null check
  // of its own here.
  if (conversation_ && conversation_->sessionKey() == sessionKey) {
    composer_->setAdapter(adapter);
    placeAboveInput(adapter.get());
    // Comes last because it moves the adapter that the two calls above still read.
    conversation_->setAdapter(std::move(adapter));
    return;
  }
  discardChildren(*transcript_);
  discardChildren(*headerSession_);
  // The boxes' children are discarded, so the pointers to them are reset at once; other methods
  // and callbacks test them for null.
  conversation_ = nullptr;
  composer_ = nullptr;
  aboveInputSlot_ = nullptr;
  viewingPeer_ = false;
  if (sessionKey.empty()) return;
  buildHeaderSession(sessionKey);
  composer_ = Gtk::make_managed<ChatComposer>(container_, sessionKey, adapter);
  composer_->setClearMirroredActivity([this] {
    if (connection_) connection_->clearMirroredActivity();
  });
  // Packed from the end, the first widget is the lowest. Top to bottom the column becomes: the
  // conversation, the two other transcripts, the session selector, the plan strip, the read-only
  // banner, the adapter's slot and the composer.
  transcript_->pack_end(*composer_, false, false);
  aboveInputSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  aboveInputSlot_->set_no_show_all(true);
  transcript_->pack_end(*aboveInputSlot_, false, false);
  placeAboveInput(adapter.get());
  conversation_ = Gtk::make_managed<ChatPanelTranscript>(container_, sessionKey, adapter, options_.assetsDir);
  auto* fullHistory = Gtk::make_managed<Gtk::Button>();
  fullHistory->set_name("chat_history_transcript_button");
  fullHistory->set_label("View full history");
  fullHistory->set_image_from_icon_name("document-open-recent-symbolic", Gtk::ICON_SIZE_MENU);
  fullHistory->set_always_show_image(true);
  fullHistory->set_halign(Gtk::ALIGN_CENTER);
  // The key is captured by value, since the parameter is a reference that may not outlast this
  // call.
  fullHistory->signal_clicked().connect([this, sessionKey] { openChatHistory(sessionKey); });
  bindHistoryButton(*fullHistory, sessionKey);
  conversation_->addLeadingEntry(*fullHistory);
  fullHistory->show();
  transcript_->pack_start(*conversation_, true, true);
  placeInputBands(sessionKey, adapter);
}

void FloatingChatPanel::placeAboveInput(const ChatDomainAdapter* adapter) {
  if (!aboveInputSlot_) return;
  discardChildren(*aboveInputSlot_);
  // The strip is built anew for each adapter. No adapter, or one that returns no strip, leaves the
  // slot empty and hidden.
  Gtk::Widget* strip = adapter ? adapter->buildAboveInput() : nullptr;
  if (strip) {
    aboveInputSlot_->pack_start(*strip, false, false);
    strip->show();
  }
  // Hidden while empty, so that the column's spacing does not show an empty strip.
  aboveInputSlot_->set_visible(strip && !viewingPeer_);
}

void FloatingChatPanel::buildHeaderSession(const std::string& sessionKey) {
  auto* goal = Gtk::make_managed<ChatGoalChip>(container_, sessionKey);
  goal->set_no_show_all(true);
  headerSession_->pack_start(*goal, false, false);
  // Shown only while the session has a goal.
  platform::bindProvider(*goal, container_, goAgentGoalProvider(sessionKey),
                         [goal](const std::shared_ptr<const GoAgentGoalSummary>& summary) {
                           // Without a goal the chip is only hidden and keeps its last content, so
                           // there is no null summary to render.
                           if (summary) goal->setGoal(*summary);
                           goal->set_visible(summary != nullptr);
                         });
  auto* history = Gtk::make_managed<Gtk::Button>();
  history->set_name("chat_history_header_button");
  history->set_image_from_icon_name("document-open-recent-symbolic", Gtk::ICON_SIZE_MENU);
  history->set_relief(Gtk::RELIEF_NONE);
  nameIconControl(*history, "Chat history");
  history->set_size_request(28, 28);
  history->signal_clicked().connect([this, sessionKey] { openChatHistory(sessionKey); });
  bindHistoryButton(*history, sessionKey);
  history->show();
  headerSession_->pack_start(*history, false, false);
  auto* autoAnswer = Gtk::make_managed<ChatAutoAnswerToggle>(container_, sessionKey);
  autoAnswer->set_valign(Gtk::ALIGN_CENTER);
  autoAnswer->show();
  headerSession_->pack_start(*autoAnswer, false, false);
}

// The button stays insensitive until the key has a session id, because the history is opened by
// that id.
void FloatingChatPanel::bindHistoryButton(Gtk::Button& button, const std::string& sessionKey) {
  platform::bindProvider(button, container_, goAgentSessionIdProvider(sessionKey),
                         [&button](const std::optional<std::string>& id) { button.set_sensitive(id.has_value()); });
}

void FloatingChatPanel::openChatHistory(const std::string& sessionKey) {
  // Read at the click rather than kept from the binding, so the history opens for the id in force;
  // without one nothing happens.
  const std::optional<std::string> sessionId = container_.read(goAgentSessionIdProvider(sessionKey));
  if (!sessionId) return;
  ChatHistoryPanelOptions options{.sessionId = *sessionId};
  // The key's newest adapter at the time of each call, as the transcript's own bubbles ask it.
  options.onCitation = [this, sessionKey](const std::string& target, const std::string& text) {
    // The lookup may find no adapter for the key any more, in which case the link is ignored.
    const auto adapter = container_.read(chatAdapterRegistryProvider)->maybeAdapterFor(sessionKey);
    if (adapter) adapter->handleCitationLink(container_.read(platform::containerRefProvider), *this, target, text);
  };
  options.notify = [this, sessionKey](ChatNotifyLevel level, const std::string& message) {
    const auto adapter = container_.read(chatAdapterRegistryProvider)->maybeAdapterFor(sessionKey);
    if (adapter) adapter->notify(*this, level, message);
  };
  // Not awaited: the history closes itself, and with this panel, whose handlers it holds.
  platform::spawn(scope_, showChatHistoryPanel(*this, container_, std::move(options), scope_.token()));
}

// Above the composer, bottom up: the plan strip, then the session selector, whose choice of a teammate puts that
// teammate's transcript in the conversation's place.
void FloatingChatPanel::placeInputBands(const std::string& sessionKey,
                                        const std::shared_ptr<const ChatDomainAdapter>& adapter) {
  auto* banner = Gtk::make_managed<ChatPeerReadonlyBanner>(container_, sessionKey);
  transcript_->pack_end(*banner, false, false);
  auto* strip = Gtk::make_managed<ChatPlanStrip>(container_, sessionKey);
  transcript_->pack_end(*strip, false, false);
  auto* selector = Gtk::make_managed<ChatSessionSelector>(container_, sessionKey);
  transcript_->pack_end(*selector, false, false);
  // Narrow windows offer compaction in the session row rather than in the input bar.
  if (composer_) {
    composer_->signalCompactionOffer().connect(
        [selector](bool shown, bool compacting) { selector->setCompaction(shown, compacting); });
    selector->signalCompact().connect([this] {
      if (composer_) composer_->compactChat();
    });
    // Called once the selector is listening, so a compaction offer that the refresh emits is not
    // missed.
    composer_->refresh();
  }
  auto* teammate = Gtk::make_managed<ChatSubagentTranscript>(container_, sessionKey, adapter, options_.assetsDir);
  transcript_->pack_start(*teammate, true, true);
  // Tracked by the panel: a selector discarded with an old session lives until an idle, and its running timer may
  // still emit after the panel is gone.
  selector->signalSelectionChanged().connect(sigc::track_obj(
      [this, selector, teammate](const std::optional<std::string>& id) {
        std::optional<ChatSubagentSessionEntry> chosen;
        for (const ChatSubagentSessionEntry& entry : selector->entries()) {
          // An empty id equals no entry, and an id that has left the list finds none either. Both
          // leave the choice empty, which brings the conversation back.
          if (entry.entrySessionId == id) chosen = entry;
        }
        // True when going from none to a teammate, back to none, or from one teammate to another.
        // The second half is reached with a choice only if a teammate is already selected, so
        // selected() has a value when it is dereferenced.
        const bool changed = chosen.has_value() != teammate->selected().has_value() ||
                             (chosen && chosen->entrySessionId != teammate->selected()->entrySessionId);
        // The same teammate chosen again is still passed on, so the transcript gets the entry as
        // it now stands; only none after none is skipped.
        if (changed || chosen) teammate->select(chosen);
        if (conversation_) conversation_->set_visible(!chosen);
      },
      *this));
  // A colleague's session read-only takes the transcript's place and the banner the composer's and the strip's.
  auto* colleague = Gtk::make_managed<ChatPeerTranscript>(container_, sessionKey, adapter, options_.assetsDir);
  transcript_->pack_start(*colleague, true, true);
  platform::bindProvider(*strip, container_, chatPeerChoicesProvider(sessionKey),
                         [this, teammate, strip](const ChatPeerChoices& choices) {
                           // While a colleague's session is viewed, the conversation, the
                           // teammate's transcript and the input area give way. Afterwards either
                           // the teammate's transcript or the conversation returns, depending on
                           // whether a teammate is still selected.
                           const bool viewing = choices.selected.has_value();
                           if (conversation_) conversation_->set_visible(!viewing && !teammate->selected());
                           teammate->set_visible(!viewing && teammate->selected());
                           if (composer_) composer_->set_visible(!viewing);
                           // Kept for placeAboveInput(), which may fill the slot for a new adapter
                           // while the colleague's session is still on view.
                           viewingPeer_ = viewing;
                           if (aboveInputSlot_)
                             aboveInputSlot_->set_visible(!viewing && !aboveInputSlot_->get_children().empty());
                           // Unlike set_visible(), this leaves the strip's own visible flag as it
                           // was.
                           strip->set_child_visible(!viewing);
                         });
}

// Brings the widgets in line with the record, the sign-in state and the host's wish. It reads
// everything afresh, so it can run at any time after build() and as often as needed.
void FloatingChatPanel::apply() {
  const FloatingChatPanelState& state = container_.read(floatingChatPanelControllerProvider);
  shape_ = chatPanelShapeFor({.signedIn = signedIn_,
                              .embedded = options_.embedded,
                              .placed = !state.needsPositionInit(),
                              .docked = state.isDocked,
                              .minimized = state.isMinimized});
  // A record set back to unplaced (a new session of the app's state) is placed again in the size at hand.
  if (signedIn_ && state.needsPositionInit()) schedulePlacement();
  // Nothing else is updated for a hidden panel; setShown() runs apply() again when the host wants
  // it back.
  if (shape_ == ChatPanelShape::nothing || !shownByHost_) {
    hide();
    return;
  }
  const bool floating = shape_ == ChatPanelShape::floating;
  const bool docked = shape_ == ChatPanelShape::docked;
  const bool bubble = shape_ == ChatPanelShape::bubble;
  stack_->set_visible_child(bubble ? "bubble" : "panel");
  dockButton_->set_visible(floating);
  minimizeButton_->set_visible(floating);
  undockButton_->set_visible(docked);
  clearButton_->set_visible(floating || docked);
  dockStrip_->set_visible(docked);
  if (shape_ == ChatPanelShape::embedded) {
    // Drops the rectangle of an earlier floating shape, which the overlay's handler would
    // otherwise go on using.
    placed_.reset();
    set_halign(Gtk::ALIGN_FILL);
    set_valign(Gtk::ALIGN_FILL);
    set_size_request(-1, -1);
  } else if (docked) {
    placed_.reset();
    set_halign(Gtk::ALIGN_END);
    set_valign(Gtk::ALIGN_FILL);
    set_size_request(static_cast<int>(state.dockedWidth), -1);
  } else {
    // The bubble shares the record's position but has a fixed size, so the floating size is still
    // in the record when the panel expands.
    const Size2D size = bubble ? FloatingChatPanelState::kBubbleSize : state.size;
    // Fractions are cut off: a position of 412.7 becomes 412, so moves within one pixel do not
    // count as moved below.
    const Gdk::Rectangle box(static_cast<int>(state.position.x), static_cast<int>(state.position.y),
                             static_cast<int>(size.width), static_cast<int>(size.height));
    const bool moved = !placed_ || placed_->get_x() != box.get_x() || placed_->get_y() != box.get_y();
    // Stored before the resize is queued, because the overlay's handler reads it during the next
    // allocation.
    placed_ = box;
    set_halign(Gtk::ALIGN_START);
    set_valign(Gtk::ALIGN_START);
    set_size_request(box.get_width(), box.get_height());
    // A move alone changes no size request: the overlay must place its child again.
    if (moved) queue_resize();
  }
  show();
}

// Outside the floating shape no edge can be dragged, so the name is asked for without a handle.
std::string FloatingChatPanel::cursorAt(Point2D pointer) const {
  const auto handle =
      shape_ == ChatPanelShape::floating ? chatPanelResizeHandleAt(pointer, allocatedSize(*this)) : std::nullopt;
  return chatPanelCursorName(handle, false);
}

bool FloatingChatPanel::on_motion_notify_event(GdkEventMotion* event) {
  // During a resize the cursor stays as it is, even if the pointer gets ahead of the edge and
  // leaves it.
  if (!resizing_) applyCursor(cursorAt({event->x, event->y}));
  return Gtk::EventBox::on_motion_notify_event(event);
}

void FloatingChatPanel::applyCursor(const std::string& name) {
  // Without a window the name is not remembered either; otherwise the same cursor would be skipped
  // once the panel is realized.
  if (name == cursor_ || !get_window()) return;
  cursor_ = name;
  get_window()->set_cursor(Gdk::Cursor::create(get_display(), name));
}

}  // namespace tessarel
