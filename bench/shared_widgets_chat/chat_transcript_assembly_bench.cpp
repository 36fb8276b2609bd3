#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "shared/src/widgets/chat/state/chat_transcript_assembly.h"

namespace tessarel {
namespace {

constexpr int kMessages = 2000;

// A long conversation as the agent stores it: user questions, and answers with reasoning and three finished tools.
const std::vector<ChatMessage>& conversation() {
  static const std::vector<ChatMessage> messages = [] {
    std::vector<ChatMessage> all;
    for (int i = 0; i < kMessages; ++i) {
      const std::string id = "m" + std::to_string(i);
      ChatMessage message{.id = id, .role = i % 2 == 0 ? "user" : "assistant"};
      message.content = "Message " + std::to_string(i) + " about the roof, the gutters and the downpipe.";
      if (i % 2 == 1) {
        std::vector<Part> parts;
        parts.push_back(Part{.id = id + "-r", .type = PartType::reasoning, .text = "Checking the scope first."});
        for (int t = 0; t < 3; ++t) {
          parts.push_back(Part{.id = id + "-t" + std::to_string(t),
                               .type = PartType::tool,
                               .status = ToolPartState::completed,
                               .tool = ToolPartData{.toolCallId = id + "-c" + std::to_string(t),
                                                    .name = "read",
                                                    .arguments = Json{{"path", "scope.md"}},
                                                    .output = "Scope\nRoof\nGutters"},
                               .metadata = Json{{"duration_ms", 400}}});
        }
        parts.push_back(Part{.id = id + "-x", .type = PartType::text, .text = message.content});
        message.parts = std::move(parts);
      }
      all.push_back(std::move(message));
    }
    return all;
  }();
  return messages;
}

// One build of the whole transcript's entries, as every change of the session asks for.
void BM_AssembleTranscriptOf2000Messages(benchmark::State& state) {
  TranscriptInputs inputs;
  inputs.messages = conversation();
  for (auto _ : state) benchmark::DoNotOptimize(assembleTranscript(inputs));
}
BENCHMARK(BM_AssembleTranscriptOf2000Messages)->Unit(benchmark::kMillisecond);

// A build while the reply streams: the stored conversation kept, the live end and the streaming text new.
void BM_AssembleLiveEndOver2000KeptMessages(benchmark::State& state) {
  const std::shared_ptr<const StoredConversation> stored = buildStoredConversation(conversation());
  TranscriptInputs inputs;
  inputs.isProcessing = true;
  for (auto _ : state) {
    inputs.streamingText += "token ";
    benchmark::DoNotOptimize(assembleTranscript(inputs, stored));
  }
}
BENCHMARK(BM_AssembleLiveEndOver2000KeptMessages)->Unit(benchmark::kMicrosecond);

// The bare baseline: copying the messages once, which any build of the list does at least.
void BM_CopyMessagesBaseline(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<ChatMessage> copy = conversation();
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyMessagesBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarel
