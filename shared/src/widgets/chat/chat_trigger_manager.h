#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/chat/agent_trigger_records.h"
#include "shared/src/models/chat/chat_delivery_selection.h"
#include "shared/src/models/geometry_2d.h"
#include "shared/src/widgets/chat/state/chat_trigger_manager_rules.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace Gtk {
class Box;
class Entry;
class Label;
class RadioButton;
class Stack;
}  // namespace Gtk

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

struct ChatTriggerManagerOptions {
  std::string sessionKey;
  // The composer's delivery in force when the manager opens.
  ChatDeliverySelection initialSelection = ChatDeliveryImmediate{};
  bool questionPending = false;
  // The session's agent was running when the manager opened; not refreshed while it is open.
  bool agentRunning = false;
  // Cancels a message deferred behind the running turn, by its id.
  std::function<platform::Future<void>(std::string)> onCancelDeferred;
};

// The "Message triggers" dialog ("chat_trigger_manager"): "New" chooses how the composer's next message goes (after
// the running turn, after a delay, once every file is indexed) and closes with that choice; "Active" lists the
// messages deferred behind the turn and the session's triggers with their actions, each running with its row busy
// and a failure shown at the end of the list. It watches the key's triggers, deferred messages and pending files.
// Main loop only; what it starts ends with it.
class ChatTriggerManager : public DecoratedBox {
 public:
  ChatTriggerManager(platform::ProviderContainer& container, ChatTriggerManagerOptions options, Size2D screen,
                     OverlayDialogComplete<ChatDeliverySelection> onClose);

 private:
  static platform::Future<void> runRowOperation(ChatTriggerManager* self, platform::CancellationToken alive,
                                                std::string id, platform::Future<std::exception_ptr> operation);
  static platform::Future<void> editTrigger(ChatTriggerManager* self, platform::CancellationToken alive,
                                            AgentSessionTrigger trigger);
  void buildCreateView(Gtk::Box& body, bool narrow);
  void startRowOperation(const std::string& id, const std::function<platform::Future<std::exception_ptr>()>& start);
  void showView(bool active);
  void refreshCreate();
  void rebuildActive();
  void useTrigger();
  void setError(std::optional<std::string> error);

  platform::ProviderContainer& container_;
  ChatTriggerManagerOptions options_;
  OverlayDialogComplete<ChatDeliverySelection> onClose_;
  ChatTriggerChoice choice_ = ChatTriggerChoice::delay;
  AgentTriggerDelayUnit unit_ = AgentTriggerDelayUnit::minutes;
  bool activeView_ = false;
  // As the key's pending-files provider last said; a read while it notifies would fail.
  bool filesPending_ = false;
  std::optional<std::string> busyId_;
  std::optional<std::string> error_;

  Gtk::Stack* stack_ = nullptr;
  Gtk::RadioButton* activeSegment_ = nullptr;
  Gtk::RadioButton* fileIndexChoice_ = nullptr;
  Gtk::Box* delayRow_ = nullptr;
  Gtk::Entry* delayField_ = nullptr;
  Gtk::Label* createError_ = nullptr;
  Gtk::Box* activeList_ = nullptr;
  platform::CancellationScope scope_;
};

// Shows the manager over the window (a 40 % barrier that a tap outside dismisses): full screen under 600 px, else
// 560 px wide and at most 620 px high. Completes with the chosen delivery, or none when closed otherwise. Fails as
// showOverlayDialog without an overlay.
[[nodiscard]] platform::Future<std::optional<ChatDeliverySelection>> showChatTriggerManager(
    Gtk::Widget& context, platform::ProviderContainer& container, ChatTriggerManagerOptions options);

}  // namespace tessarel
