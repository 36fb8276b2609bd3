/*
 * Draws a row of chips that switches the chat between the own session, colleagues' sessions and
 * subagent sessions. Session fields, peer choices and the window width are each stored in a member
 * when they change, and rebuild() then makes the chips anew from all of them. A subagent selection
 * is kept here and announced through selectionChanged_, while a peer selection belongs to the
 * peers' source and returns through its provider. The click handlers keep the two exclusive by
 * clearing one when they choose the other.
 */
#include "shared/src/widgets/chat/chat_session_selector.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

#include <chrono>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/chat_compaction_control.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// Reduces the session state to the fields the chips depend on; isProcessing is computed by a call
// here and is a plain value from then on.
ChatSessionSelectorInputs selectorInputsOf(const GoAgentSessionState& state) {
  return {.isConnected = state.isConnected,
          .workerConnected = state.workerConnected,
          .isProcessing = state.isProcessing(),
          .subagentRuntimeStates = state.subagentRuntimeStates};
}

const auto chatSessionSelectorInputsProvider =
    GoAgentSessionFieldFamily<ChatSessionSelectorInputs, selectorInputsOf>("chatSessionSelectorInputsProvider");

// Muted has no colour of its own in the palette and takes the scheme's onSurfaceVariant after the
// switch.
Color dotColor(ChatSelectorDot dot, const ThemeData& theme) {
  const AppSemanticColors palette = semanticColors(theme);
  switch (dot) {
    case ChatSelectorDot::error:
      return theme.colorScheme.error;
    case ChatSelectorDot::amber:
      return palette.amber;
    case ChatSelectorDot::emerald:
      return palette.emerald;
    case ChatSelectorDot::blue:
      return palette.blue;
    case ChatSelectorDot::muted:
      break;
  }
  return theme.colorScheme.onSurfaceVariant;
}

Gtk::Label& dotLabel(ChatSelectorDot dot) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name("chat_session_chip_dot");
  // The colour is written into the markup, so a theme change does not reach an existing dot; the
  // theme callback rebuilds the row for that. Pango counts the size in 1024ths of a point, so 9000
  // is about 8.8 points.
  label->set_markup("<span size='9000' foreground='" + dotColor(dot, ThemeStyleProvider::currentTheme()).css() +
                    "'>●</span>");
  return *label;
}

// The connection matters just for a status that is none of running, waiting and idle: connected it
// shows a question mark, otherwise the offline icon.
Gtk::Widget& statusMark(SessionRuntimeStatus status, bool connected) {
  if (status == SessionRuntimeStatus::running) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("chat_session_chip_running");
    spinner->set_size_request(12, 12);
    spinner->start();
    return *spinner;
  }
  const char* icon = "network-offline-symbolic";
  if (status == SessionRuntimeStatus::waiting) {
    icon = "media-playback-pause-symbolic";
  } else if (status == SessionRuntimeStatus::idle) {
    icon = "media-playback-stop-symbolic";
  } else if (connected) {
    icon = "dialog-question-symbolic";
  }
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(icon, Gtk::ICON_SIZE_MENU);
  image->set_pixel_size(12);
  return *image;
}

// Before the chip's label.
void leading(Gtk::Button& chip, Gtk::Widget& mark) {
  // The cast relies on chip() having made a box the button's child. A button created from a text,
  // such as the fold toggle, must not be passed here.
  auto* content = static_cast<Gtk::Box*>(chip.get_child());
  content->pack_start(mark, false, false);
  content->reorder_child(mark, 0);
}

}  // namespace

ChatSessionSelector::ChatSessionSelector(platform::ProviderContainer& container, std::string sessionKey)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4), container_(container), sessionKey_(std::move(sessionKey)) {
  set_name("chat_session_status_bar");
  set_no_show_all(true);
  get_style_context()->add_class("chat_session_status_bar");
  scroll_ = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll_->set_name("chat_session_selector_scroll");
  scroll_->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  // Gives the scrollbar its own space instead of drawing it over the chips.
  scroll_->set_overlay_scrolling(false);
  scroll_->set_size_request(-1, kChipRowHeight);
  row_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row_->set_valign(Gtk::ALIGN_CENTER);
  scroll_->add(*row_);
  pack_start(*scroll_, true, true);
  trail_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  pack_start(*trail_, false, false);
  compaction_ = Gtk::make_managed<ChatCompactionControl>(true, [this] { compact_.emit(); });
  // setCompaction() decides whether this control is seen, so a show_all must not reveal it.
  compaction_->set_no_show_all(true);
  compaction_->set_valign(Gtk::ALIGN_CENTER);
  pack_end(*compaction_, false, false);
  scroll_->show_all();
  trail_->show();

  // The window is not known in the constructor; this signal comes when the bar is put into a
  // window or moved to another.
  signal_hierarchy_changed().connect([this](Gtk::Widget*) { followWindowWidth(); });
  // Bound after the widgets are made, because each callback ends in rebuild(), which uses row_ and
  // trail_.
  platform::bindProvider(*this, container_, chatSessionSelectorInputsProvider(sessionKey_),
                         [this](const ChatSessionSelectorInputs& inputs) {
                           inputs_ = inputs;
                           rebuild();
                         });
  platform::bindProvider(*this, container_, chatPeerChoicesProvider(sessionKey_), [this](const ChatPeerChoices& peers) {
    peers_ = peers;
    rebuild();
  });
  followScreenTheme(*this, [this](const ThemeData&) { rebuild(); });
}

void ChatSessionSelector::followWindowWidth() {
  // Lets go of the former window first, so that after a move its size no longer drives this bar.
  windowAllocation_.disconnect();
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  // Outside a window the topmost widget is not a Gtk::Window; the last known width is then kept.
  if (!window) return;
  windowAllocation_ = window->signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    // Compares before and after the update, so a rebuild is queued when the width crosses the
    // limit and not at each step of a resize. Going from 10 px above it to 5 px above does
    // nothing; going on to 1 px below rebuilds.
    const bool wasNarrow = windowWidth_ < kChatSelectorNarrowWidth;
    windowWidth_ = allocation.get_width();
    // Not inside the window's allocation: the bar's change of size would come a frame late.
    if (wasNarrow != (windowWidth_ < kChatSelectorNarrowWidth)) platform::runLater(scope_, [this] { rebuild(); });
  });
  // The window may have its size already, in which case no allocation signal need follow, so the
  // width is read once here.
  windowWidth_ = window->get_allocated_width();
  rebuild();
}

// Resolves the stored choice against the current entries, so the result can differ from selected_
// when the subagents change.
std::optional<std::string> ChatSessionSelector::selectedSubagentSessionId() const {
  return effectiveSelectedSubagentSessionId(entries_, selected_);
}

// Compares with the stored choice, not the effective one. The rebuild comes before the signal, so
// listeners receive an id resolved against fresh entries.
void ChatSessionSelector::selectSubagentSession(std::optional<std::string> sessionId) {
  if (sessionId == selected_) return;
  selected_ = std::move(sessionId);
  rebuild();
  selectionChanged_.emit(selectedSubagentSessionId());
}

// The selected flag tells how the chip was drawn: a click on a peer that is already selected
// deselects it.
void ChatSessionSelector::choosePeer(const PeerSession& peer, bool selected) {
  // A local owner keeps the source alive through the calls below, even if peers_ is replaced
  // meanwhile.
  const std::shared_ptr<ChatPeerSessionsSource> source = peers_.source;
  if (!source) return;
  source->enableLiveUpdates();
  selectSubagentSession(std::nullopt);
  source->selectPeer(selected ? std::nullopt : std::optional<PeerSession>(peer));
}

// Also packs the chip into row_, so the order of calls is the order on screen. The returned
// reference is for adding marks and a click handler.
Gtk::Button& ChatSessionSelector::chip(const std::string& name, const std::string& label, bool selected,
                                       const std::string& tooltip) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_tooltip_text(tooltip);
  button->get_style_context()->add_class("chat_session_chip");
  if (selected) button->get_style_context()->add_class("selected_chip");
  // A box instead of the button's own label, so that marks can be placed before and after the
  // text.
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  auto* text = Gtk::make_managed<Gtk::Label>(label);
  text->set_name("chat_session_chip_label");
  text->set_ellipsize(Pango::ELLIPSIZE_END);
  text->set_single_line_mode(true);
  content->pack_start(*text, false, false);
  button->add(*content);
  row_->pack_start(*button, false, false);
  return *button;
}

void ChatSessionSelector::rebuild() {
  // Must come before the next line, which resolves the selection against entries_.
  entries_ = discoverSubagentSessions(inputs_.subagentRuntimeStates);
  const std::optional<std::string> effective = selectedSubagentSessionId();
  const bool peerSelected = peers_.selected.has_value();
  discardChildren(*row_);
  discardChildren(*trail_);
  // Called before the early return, so the timer also follows the subagents while the bar is
  // hidden.
  syncElapsedTimer();
  if (!showsSessionSelector(!entries_.empty(), !peers_.sessions.empty(), windowWidth_)) {
    hide();
    return;
  }

  const ChatSelectorChipStatus own =
      ownSessionChipStatus(inputs_.isConnected, inputs_.workerConnected, inputs_.isProcessing);
  // The own session counts as selected when neither a subagent nor a peer is.
  Gtk::Button& main = chip("chat_session_chip_main", "main", !effective && !peerSelected, own.text);
  leading(main, dotLabel(own.dot));
  main.signal_clicked().connect([this] {
    selectSubagentSession(std::nullopt);
    if (peers_.source) peers_.source->selectPeer(std::nullopt);
  });

  for (const PeerSession& peer : peers_.sessions) {
    const bool selected = peers_.selected && peers_.selected->sessionId == peer.sessionId;
    const ChatSelectorChipStatus status = peerSessionChipStatus(peer, selected, peers_.viewedProcessing);
    const std::string label = peer.firstNameLabel();
    Gtk::Button& button =
        chip("chat_session_chip_peer_" + peer.sessionId, label, selected, label + " (" + status.text + ")");
    leading(button, dotLabel(status.dot));
    // Captures copies, because a later provider value replaces the list that the loop runs over.
    button.signal_clicked().connect([this, peer, selected] { choosePeer(peer, selected); });
  }

  for (const ChatSubagentSessionEntry& entry : listedSubagentSessions(entries_, effective, showFinished_)) {
    // A selected peer takes the highlight from the subagent chip, so two chips are not marked at
    // once.
    Gtk::Button& button =
        chip("chat_session_chip_subagent_" + entry.entrySessionId, subagentSessionLabel(entry),
             !peerSelected && entry.entrySessionId == effective, subagentChipTooltip(entry, inputs_.isConnected));
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("system-users-symbolic", Gtk::ICON_SIZE_MENU);
    leading(button, *icon);
    // Added after the label, while leading() put the icon before it.
    static_cast<Gtk::Box*>(button.get_child())
        ->pack_start(statusMark(entry.runtime.runtimeStatus, inputs_.isConnected), false, false);
    button.signal_clicked().connect([this, id = entry.entrySessionId] {
      if (peers_.source) peers_.source->selectPeer(std::nullopt);
      selectSubagentSession(id);
    });
  }

  // Goes into trail_, outside the scrolled row, so it stays in reach however many chips there are.
  // showFinished_ is a member and so keeps its value across rebuilds.
  if (const std::optional<ChatSubagentFoldToggle> fold = subagentFoldToggle(entries_, effective, showFinished_)) {
    auto* toggle = Gtk::make_managed<Gtk::Button>(fold->text);
    toggle->set_name("chat_subagent_fold_toggle");
    toggle->set_relief(Gtk::RELIEF_NONE);
    toggle->set_valign(Gtk::ALIGN_CENTER);
    toggle->set_tooltip_text(fold->tooltip);
    toggle->get_accessible()->set_name(fold->tooltip);
    toggle->get_style_context()->add_class("chat_session_chip");
    toggle->signal_clicked().connect([this] {
      showFinished_ = !showFinished_;
      rebuild();
    });
    trail_->pack_start(*toggle, false, false);
  }
  row_->show_all();
  trail_->show_all();
  show();
}

// Changes the control alone; while rebuild() has the bar hidden, it stays out of sight even when
// shown is true.
void ChatSessionSelector::setCompaction(bool shown, bool compacting) {
  compaction_->set_visible(shown);
  compaction_->setCompacting(compacting);
}

// Runs a one-second timer while at least one subagent is running and cancels it otherwise.
void ChatSessionSelector::syncElapsedTimer() {
  if (!anySubagentRunning(inputs_.subagentRuntimeStates)) {
    elapsed_.cancel();
    return;
  }
  // Keeps a timer that is already running, so frequent rebuilds do not restart its second and hold
  // back the tick.
  if (elapsed_.isActive()) return;
  elapsed_ = platform::Clock::current().periodic(std::chrono::seconds(1), [this] {
    if (!anySubagentRunning(inputs_.subagentRuntimeStates)) {
      elapsed_.cancel();
      return;
    }
    // Sends the signal with the selection unchanged, so listeners must accept the same id again
    // and again.
    selectionChanged_.emit(selectedSubagentSessionId());
  });
}

}  // namespace tessarel
