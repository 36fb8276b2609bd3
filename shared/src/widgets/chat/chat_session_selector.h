#pragma once

#include <gtkmm/box.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sigc++/signal.h>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "shared/src/models/chat/peer_session.h"
#include "shared/src/models/chat/subagent_runtime_state.h"
#include "shared/src/services/chat/chat_peer_sessions_source.h"
#include "shared/src/widgets/chat/state/chat_peer_choices.h"
#include "shared/src/widgets/chat/state/chat_session_selector_rules.h"

namespace Gtk {
class Button;
class ScrolledWindow;
}  // namespace Gtk

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

class ChatCompactionControl;

// What the selector reads of the key's session.
struct ChatSessionSelectorInputs {
  friend bool operator==(const ChatSessionSelectorInputs&, const ChatSessionSelectorInputs&) = default;

  bool isConnected = false;
  bool workerConnected = false;
  bool isProcessing = false;
  std::map<std::string, SubagentRuntimeState> subagentRuntimeStates;
};

// The status bar at the top of the panel's input area ("chat_session_status_bar"): a chip for the user's own
// session, one per colleague session and one per teammate in a scrolling row ("chat_session_selector_scroll"), and
// the toggle that folds finished teammates away ("chat_subagent_fold_toggle"). The chosen chip decides which
// transcript the panel shows. Hidden on a wide window with nobody else to choose; while a teammate runs it redraws
// every second. Main loop only.
class ChatSessionSelector : public Gtk::Box {
 public:
  static constexpr int kChipRowHeight = 34;

  ChatSessionSelector(platform::ProviderContainer& container, std::string sessionKey);

  // The teammate whose transcript is shown, none for the own or a colleague's.
  [[nodiscard]] std::optional<std::string> selectedSubagentSessionId() const;
  void selectSubagentSession(std::optional<std::string> sessionId);
  [[nodiscard]] bool showsFinishedSubagents() const { return showFinished_; }
  [[nodiscard]] const std::vector<ChatSubagentSessionEntry>& entries() const { return entries_; }
  [[nodiscard]] bool refreshing() const { return elapsed_.isActive(); }
  // The compaction offer at the bar's end ("chat_compaction_action" as an icon button), for narrow windows.
  void setCompaction(bool shown, bool compacting);
  // Emitted when that offer is pressed.
  sigc::signal<void()>& signalCompact() { return compact_; }
  // Emitted with the teammate shown after a choice changes it, and on each refresh while one runs.
  sigc::signal<void(std::optional<std::string>)>& signalSelectionChanged() { return selectionChanged_; }

 private:
  // The bar's rule follows the window's width, which it learns from its toplevel also while hidden.
  void followWindowWidth();
  void rebuild();
  void syncElapsedTimer();
  Gtk::Button& chip(const std::string& name, const std::string& label, bool selected, const std::string& tooltip);
  void choosePeer(const PeerSession& peer, bool selected);

  platform::ProviderContainer& container_;
  std::string sessionKey_;
  ChatSessionSelectorInputs inputs_;
  ChatPeerChoices peers_;
  std::vector<ChatSubagentSessionEntry> entries_;
  std::optional<std::string> selected_;
  bool showFinished_ = false;
  int windowWidth_ = 0;
  sigc::connection windowAllocation_;
  Gtk::ScrolledWindow* scroll_ = nullptr;
  Gtk::Box* row_ = nullptr;
  ChatCompactionControl* compaction_ = nullptr;
  sigc::signal<void()> compact_;
  Gtk::Box* trail_ = nullptr;
  platform::Timer elapsed_;
  sigc::signal<void(std::optional<std::string>)> selectionChanged_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
