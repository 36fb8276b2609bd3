#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"
#include "shared/src/models/chat/agent_wire_enumerations.h"
#include "shared/src/models/chat/big_integer.h"
#include "shared/src/models/chat/session_state_buffer.h"

namespace tessarel {

// What a colleague session's own stream says about its state, folded over the state shown read-only. Pure; a value
// of the wrong JSON type throws the readers' errors. None of them keeps token counts: the colleague's usage is not
// shown.

// A state diff leading to `version`: messages, token usage, status, agent status and type carried over from the
// shown state where the diff lacks them; the tools, error, question, subagent fields and streamed text only from the
// diff.
[[nodiscard]] SessionStateBuffer peerStateFromDiff(const Json& diff, const BigInteger& version,
                                                   const std::optional<SessionStateBuffer>& current);

// A transcript snapshot: its messages (the shown ones when it carries no list) and streamed text. Without
// "streaming_text" the text shown stays, unless the newest answer in the messages is exactly that text, which has
// then landed. Without a shown state it starts from an empty one of `runtimeStatus`.
[[nodiscard]] SessionStateBuffer peerStateWithTranscript(const Json& snapshot,
                                                         const std::optional<SessionStateBuffer>& current,
                                                         std::string_view streamingMessage,
                                                         SessionRuntimeStatus runtimeStatus);

// A runtime snapshot over the shown state: its status, agent status and type where it names them, its current tool,
// question, error and streamed text; version, messages, token usage and subagent fields stay.
[[nodiscard]] SessionStateBuffer peerStateWithRuntime(const Json& snapshot, const SessionStateBuffer& current);

}  // namespace tessarel
