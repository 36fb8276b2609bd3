/*
 * Ties a panel to the session of its key by listening to two providers, sign-in and session state,
 * and answering both after the frame. A connect is a coroutine that may finish after the panel has
 * ended, so it and the deferred disconnects reach the key sets through a shared pointer. Those
 * sets decide what a disconnect may touch. Session changes reach the views through the mirror, and
 * storing a new mirror calls the panel's callback.
 */
#include "shared/src/widgets/chat/state/chat_panel_connection.h"

#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/state_error.h"
#include "shared/src/errors/auth_required_exception.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/widgets/chat/state/authenticated_chat_session_provider.h"

namespace tessarel {
namespace {

// Work of ended panels that must still run after the frame: it goes with the container.
const auto chatPanelAfterlifeProvider = platform::Provider<std::shared_ptr<platform::CancellationScope>>(
    "chatPanelAfterlifeProvider", [](platform::Ref&) { return std::make_shared<platform::CancellationScope>(); });

ChatPanelConnection::Mirror mirrorOf(const GoAgentSessionState& state) {
  const bool processing = state.isProcessing();
  return {.isConnected = state.isConnected,
          .workerConnected = state.workerConnected,
          .phase = state.phase,
          .isProcessing = processing,
          .currentTool = state.currentTool,
          .currentToolContext = state.currentToolContext,
          .currentReasoning = state.currentReasoning,
          .toolTimelineParts = state.toolTimelineParts,
          .agentStatus = state.agentStatus,
          .statusLabel = processing ? std::optional<std::string>(state.agentStatus.toJson()) : std::nullopt,
          .stateMetadata = state.stateMetadata,
          .isSubagentActive = state.isSubagentActive,
          .subagentTool = state.subagentTool,
          .subagentStatus = state.subagentStatus,
          .subagentRuntimeStates = state.subagentRuntimeStates};
}

// The fields whose change refreshes the mirror; the label and the metadata only go along.
bool followsSession(const ChatPanelConnection::Mirror& mirror, const GoAgentSessionState& state) {
  // A field added to the mirror has to be compared here too, or a change in it alone schedules no
  // refresh.
  return mirror.isConnected == state.isConnected && mirror.workerConnected == state.workerConnected &&
         mirror.phase == state.phase && mirror.isProcessing == state.isProcessing() &&
         mirror.currentTool == state.currentTool && mirror.currentToolContext == state.currentToolContext &&
         mirror.currentReasoning == state.currentReasoning && mirror.toolTimelineParts == state.toolTimelineParts &&
         mirror.isSubagentActive == state.isSubagentActive && mirror.subagentTool == state.subagentTool &&
         mirror.subagentStatus == state.subagentStatus && mirror.subagentRuntimeStates == state.subagentRuntimeStates &&
         mirror.agentStatus == state.agentStatus;
}

}  // namespace

ChatPanelConnection::ChatPanelConnection(platform::ProviderContainer& container, std::string sessionKey,
                                         std::shared_ptr<const ChatDomainAdapter> adapter,
                                         std::function<void()> onMirrorChanged)
    : container_(container),
      key_(std::move(sessionKey)),
      adapter_(std::move(adapter)),
      onMirrorChanged_(std::move(onMirrorChanged)) {
  keys_->mountedKey = key_;
  registrationId_ = container_.read(chatAdapterRegistryProvider)->registerOwner(key_, adapter_);
  // The callback only defers work, so no connect starts inside the constructor.
  authentication_ = container_.listenWithCurrent(
      authenticatedChatSessionProvider, [this](const bool*, const bool& now) { scheduleAuthenticationSync(now); });
  watchSession();
}

// The order matters. Cancelling the scope first drops deferred work that holds this object.
// Clearing the mounted key and unregistering come before the deferred disconnect, whose check
// would otherwise take this ended panel for a remaining owner. A disposed container is not read at
// all.
ChatPanelConnection::~ChatPanelConnection() {
  scope_.cancel();
  keys_->mountedKey.reset();
  if (container_.isDisposed()) return;
  container_.read(chatAdapterRegistryProvider)->unregisterOwner(key_, registrationId_);
  disconnectAfterBuild(key_);
}

// A disposed container counts as signed out and is not read.
bool ChatPanelConnection::signedIn() const {
  return !container_.isDisposed() && container_.read(authenticatedChatSessionProvider);
}

void ChatPanelConnection::update(std::string sessionKey, std::shared_ptr<const ChatDomainAdapter> adapter) {
  const bool keyChanged = sessionKey != key_;
  const std::string oldKey = key_;
  if (keyChanged) {
    // The throttle belongs to the old key; left in place, it would make the new key's first
    // connect answer from the mirror without trying.
    lastConnectAttempt_.reset();
    disconnectAfterBuild(oldKey);
  }
  if (keyChanged || adapter != adapter_) {
    ChatAdapterRegistry& registry = *container_.read(chatAdapterRegistryProvider);
    // The old registration goes under the old key and id, before the id is overwritten. When only
    // the adapter changed, both keys are the same and the registration is replaced.
    registry.unregisterOwner(oldKey, registrationId_);
    registrationId_ = registry.registerOwner(sessionKey, adapter);
  }
  key_ = std::move(sessionKey);
  // The deferred disconnect compares with this value after the frame, so a key that changes from A
  // to B and back to A within one frame is left connected.
  keys_->mountedKey = key_;
  adapter_ = std::move(adapter);
  if (keyChanged) watchSession();
  if (keyChanged && !key_.empty() && signedIn()) {
    logInfo("Session key changed, reconnecting to Go agent...");
    lastConnectAttempt_.reset();
    platform::runAfterFrame(scope_, [this] { platform::spawn(scope_, connectToGoAgent()); });
  }
}

platform::Future<bool> ChatPanelConnection::connectToGoAgent() {
  if (!signedIn() || key_.empty()) return platform::Future<bool>::ready(false);
  const platform::Clock::TimePoint now = platform::Clock::current().now();
  // The time is stored before the outcome is known, so failed attempts are throttled too: after a
  // try at 0 s, a call at 4 s gets the mirror's flag and one at 10 s tries again.
  if (lastConnectAttempt_ && now - *lastConnectAttempt_ < kConnectThrottle) {
    return platform::Future<bool>::ready(mirror_.isConnected);
  }
  lastConnectAttempt_ = now;
  // Both sets are filled before the coroutine starts, so a disconnect that comes during the
  // connect already finds the key.
  keys_->opened.insert(key_);
  keys_->connecting.insert(key_);
  return connecting(this, scope_.token(), container_.read(chatPanelAfterlifeProvider)->token(), keys_, &container_,
                    key_);
}

// Static, with its own copies of the tokens, key set pointer and key, because the panel may be
// gone when the wait ends. After that, self may be used only once alive is known not to be
// cancelled, and the container only once containerAlive is.
platform::Future<bool> ChatPanelConnection::connecting(ChatPanelConnection* self, platform::CancellationToken alive,
                                                       platform::CancellationToken containerAlive,
                                                       std::shared_ptr<Keys> keys,
                                                       platform::ProviderContainer* container, std::string key) {
  bool connected = false;
  try {
    platform::Future<void> starting = container->notifier(goAgentSessionControllerProvider(key)).initSession();
    co_await starting;
    // The token is tested first, so an ended panel is not dereferenced; the key and sign-in may
    // also have changed during the wait.
    if (!alive.isCancelled() && self->key_ == key && self->signedIn()) {
      const Mirror next = mirrorOf(container->read(goAgentSessionControllerProvider(key)));
      connected = next.isConnected;
      self->setMirror(next);
    }
  } catch (const AuthRequiredException&) {
  } catch (const platform::CancelledError&) {
  } catch (...) {
    logError("_connectToGoAgent: Connection failed: " + describeException(std::current_exception()).text);
  }
  // Reached after success and caught failures alike. It must precede the disconnect below, which
  // keeps a key in the opened set while it is still listed as connecting.
  keys->connecting.erase(key);
  // The panel is not touched once it ended, nor the container once it went.
  if (!containerAlive.isCancelled() && (alive.isCancelled() || self->key_ != key || !self->signedIn())) {
    disconnect(*container, *keys, key);
  }
  co_return connected;
}

void ChatPanelConnection::disconnect(platform::ProviderContainer& container, Keys& keys, const std::string& key) {
  if (key.empty() || !keys.opened.contains(key)) return;
  try {
    container.notifier(goAgentSessionControllerProvider(key)).disconnect();
  } catch (const platform::StateError&) {
    // The container is going.
  }
  // With a connect still in flight the key stays opened, so that connect can disconnect once more
  // when it finishes and finds itself unwanted. Without this, the guard at the top would turn that
  // second call away.
  if (!keys.connecting.contains(key)) keys.opened.erase(key);
}

void ChatPanelConnection::disconnectAfterBuild(const std::string& key) {
  if (key.empty()) return;
  // Captures no panel pointer, since this can run after the destructor: the container's address,
  // the shared key sets and a copy of the key are enough.
  platform::runAfterFrame(*container_.read(chatPanelAfterlifeProvider), [container = &container_, keys = keys_, key] {
    if (keys->mountedKey == key) return;
    if (container->read(chatAdapterRegistryProvider)->hasOwnerRegistration(key)) return;
    disconnect(*container, *keys, key);
  });
}

void ChatPanelConnection::scheduleAuthenticationSync(bool signedIn) {
  platform::runAfterFrame(scope_, [this, signedIn] { syncAuthentication(signedIn); });
}

void ChatPanelConnection::syncAuthentication(bool signedIn) {
  if (key_.empty()) return;
  if (signedIn) {
    // A session found already connected counts as opened as well, so sign-out disconnects it too.
    keys_->opened.insert(key_);
    const GoAgentSessionState& state = container_.read(goAgentSessionControllerProvider(key_));
    if (!state.isConnected) {
      platform::spawn(scope_, connectToGoAgent());
    } else {
      setMirror(mirrorOf(state));
    }
    return;
  }
  // Lets a new sign-in within the throttle time connect at once.
  lastConnectAttempt_.reset();
  disconnect(container_, *keys_, key_);
  if (mirror_ != Mirror{}) setMirror({});
}

void ChatPanelConnection::watchSession() {
  // Drops the old key's subscription first, so an empty key follows nothing.
  session_ = {};
  if (key_.empty()) return;
  session_ = container_.listen(goAgentSessionControllerProvider(key_),
                               [this](const GoAgentSessionState*, const GoAgentSessionState& next) {
                                 if (!followsSession(mirror_, next)) scheduleMirrorRefresh();
                               });
  // Brings the mirror over to the new key's present state without waiting for its next change.
  scheduleMirrorRefresh();
}

void ChatPanelConnection::scheduleMirrorRefresh() {
  if (mirrorRefreshPending_) return;
  mirrorRefreshPending_ = true;
  // Once a frame however many changes came in it: a streamed reply changes the session per token.
  platform::runAfterFrame(scope_, [this] {
    // Cleared before the early return; otherwise one skipped refresh would block all later ones.
    mirrorRefreshPending_ = false;
    if (key_.empty() || !signedIn()) return;
    const GoAgentSessionState& state = container_.read(goAgentSessionControllerProvider(key_));
    // Compared again because a finished connect may have updated the mirror since this was
    // scheduled.
    if (!followsSession(mirror_, state)) setMirror(mirrorOf(state));
  });
}

void ChatPanelConnection::clearMirroredActivity() {
  // Works on a copy, so the panel is redrawn only if something was really dropped.
  Mirror next = mirror_;
  next.currentTool.reset();
  next.currentToolContext.reset();
  next.stateMetadata.reset();
  next.isSubagentActive = false;
  next.subagentTool.reset();
  if (next != mirror_) setMirror(std::move(next));
}

void ChatPanelConnection::setMirror(Mirror next) {
  // Stored before the callback, so a redraw reads the new values.
  mirror_ = next;
  if (onMirrorChanged_) onMirrorChanged_();
}

}  // namespace tessarel
