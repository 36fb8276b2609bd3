#pragma once

// The agent transcript that the chat benchmarks feed their readers, one message at a time, as the backend writes it.

#include <string>
#include <utility>

#include "platform/json/json_reader.h"

namespace tessarel::bench {

// Message `n`: "m<n>", the user and the assistant in turn, with `content`. Each assistant message carries one
// completed tool part "p<n>" whose call "c<n>" holds the fields of `call` ("name", "arguments", ...) after its id.
inline Json transcriptMessageJson(int n, std::string content, const Json& call) {
  Json message = {
      {"id", "m" + std::to_string(n)}, {"role", n % 2 == 0 ? "user" : "assistant"}, {"content", std::move(content)}};
  if (n % 2 == 1) {
    Json tool = {{"tool_call_id", "c" + std::to_string(n)}};
    for (const auto& [key, value] : call.items()) tool[key] = value;
    message["parts"] = Json::array(
        {{{"id", "p" + std::to_string(n)}, {"type", "tool"}, {"status", "completed"}, {"tool", std::move(tool)}}});
  }
  return message;
}

}  // namespace tessarel::bench
