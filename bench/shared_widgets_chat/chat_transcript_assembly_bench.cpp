#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/shared_widgets_chat/chat_bench_conversation.h"
#include "shared/src/widgets/chat/state/chat_transcript_assembly.h"

namespace tessarel {
namespace {

constexpr int kMessages = 2000;

const std::vector<ChatMessage>& conversation() {
  static const std::vector<ChatMessage> messages = benchConversation(kMessages);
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
