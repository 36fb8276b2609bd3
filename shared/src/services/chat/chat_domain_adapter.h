#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/ref.h"
#include "shared/src/models/chat/chat_attachment.h"
#include "shared/src/services/chat/chat_notify_level.h"
#include "shared/src/services/chat/chat_peer_sessions_source.h"
#include "shared/src/services/chat/chat_session_params.h"

namespace Gtk {
class Widget;
}  // namespace Gtk

namespace tessarel {

// A probe of the data a screen shows: its value, later, compared with the previous one by equality and printed as
// text in the log. The session controller polls it while the agent runs.
using ChatFingerprintProbe = std::function<platform::Future<Json>(platform::Ref ref)>;
// The composer's attach control: picks files in the view and uploads them, then answers what goes with the message.
using ChatAttachmentPicker =
    std::function<platform::Future<std::vector<ChatAttachment>>(Gtk::Widget& context, platform::Ref ref)>;

// What a screen that hosts the agent tells the shared chat machinery: under which session key its conversation
// lives, how its server session is created, what goes with each message, what to refresh after the agent's tools,
// and the optional pieces the chat panel shows. The machinery never keeps an adapter: it asks the registry for the
// key's newest one each time. Adapters are immutable values that hold no resources; every member is called on the
// main loop. Members that build views return a widget made with Gtk::manage for the caller to adopt, or null for
// none; this contract itself needs no toolkit, so the chat session code links none. Where an adapter gives no
// mascot or speech control the panel shows its own, and the application's adapters map `notify` to its toasts.
class ChatDomainAdapter {
 public:
  virtual ~ChatDomainAdapter() = default;

  // The family key of the session controller and its views, and the registry's key.
  [[nodiscard]] virtual std::string sessionKey() const = 0;
  [[nodiscard]] virtual ChatSessionParams sessionParams() const = 0;
  // Changes when the context changes under the same key, so that the shown adapter is replaced; none by default.
  [[nodiscard]] virtual std::optional<std::string> contextSignature() const { return std::nullopt; }

  // None by default: nothing is polled.
  [[nodiscard]] virtual ChatFingerprintProbe fingerprint() const { return {}; }
  virtual void onFingerprintChanged(const platform::Ref& ref) const {}

  // By default {"attachment_uids": [...]} when the draft has uids, else an empty object.
  [[nodiscard]] virtual std::optional<Json> buildMessageMetadata(const platform::Ref& ref,
                                                                 const ChatMessageDraft& draft) const;
  // Once per finished agent tool, with its name.
  virtual void onToolCompleted(const platform::Ref& ref, const std::string& toolName) const {}
  // Event-triggered delivery must still wait (files of the context are being indexed); false by default.
  [[nodiscard]] virtual bool eventTriggerPending(const platform::Ref& ref) const { return false; }

  [[nodiscard]] virtual std::vector<Gtk::Widget*> buildContextChips(Gtk::Widget& context,
                                                                    const platform::Ref& ref) const {
    return {};
  }
  // The strip between the plan and the input bar.
  [[nodiscard]] virtual Gtk::Widget* buildAboveInput() const { return nullptr; }
  // None by default: the panel offers no attachment upload.
  [[nodiscard]] virtual ChatAttachmentPicker pickAndUploadAttachments() const { return {}; }
  virtual void handleCitationLink(const platform::Ref& ref, Gtk::Widget& context, const std::string& target,
                                  const std::string& text) const {}
  // Colleagues' sessions on the same assessment; none by default.
  [[nodiscard]] virtual std::shared_ptr<ChatPeerSessionsSource> peerSessions(const platform::Ref& ref) const {
    return nullptr;
  }
  // A toast in the view; nothing by default.
  virtual void notify(Gtk::Widget& context, ChatNotifyLevel level, const std::string& message) const {}
  // Null by default: the panel's own mascot.
  [[nodiscard]] virtual Gtk::Widget* buildEmptyStateMascot() const { return nullptr; }
  // Null by default: the panel's own hold-to-talk control.
  [[nodiscard]] virtual Gtk::Widget* buildSpeechInput(bool enabled,
                                                      std::function<void(std::string)> onTranscript) const {
    return nullptr;
  }

  // Adapters are equal when their session keys are, whatever their context.
  [[nodiscard]] bool operator==(const ChatDomainAdapter& other) const { return sessionKey() == other.sessionKey(); }
};

}  // namespace tessarel

template <>
struct std::hash<tessarel::ChatDomainAdapter> {
  [[nodiscard]] std::size_t operator()(const tessarel::ChatDomainAdapter& adapter) const {
    return std::hash<std::string>()(adapter.sessionKey());
  }
};
