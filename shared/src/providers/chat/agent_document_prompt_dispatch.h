#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/ref.h"

namespace tessarel {

class ChatDomainAdapter;

inline constexpr const char* kPromptDispatchFailedLog = ": prompt dispatch failed: ";

using ChatAdapterFits = std::function<bool(const ChatDomainAdapter& adapter)>;
using ChatAdapterFactory = std::function<std::shared_ptr<const ChatDomainAdapter>()>;

// Sends a prompt to the agent session of `sessionKey` for a document view that may have no chat panel open: calls
// `reveal` first, registers the factory's adapter as the key's screen adapter unless the registered one fits,
// creates the server session when there is none yet, then sends `prompt` with `metadata` and the subtype. True
// once sent; false after the error log line "<label>: prompt dispatch failed: <error>" when creating or sending
// failed, and then nothing is sent. A cancellation, or `token` cancelled once the session exists (its owner went
// while the session was being made), ends it with false, without sending and without a log line. Main loop only.
[[nodiscard]] platform::Future<bool> dispatchAgentDocumentPrompt(ChatAdapterFits fits, ChatAdapterFactory factory,
                                                                 std::string prompt, std::string label, Json metadata,
                                                                 std::function<void()> reveal, platform::Ref ref,
                                                                 std::string sessionKey,
                                                                 std::optional<std::string> messageSubtype = {},
                                                                 platform::CancellationToken token = {});

}  // namespace tessarel
