#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "shared/src/widgets/chat/chat_markdown_body.h"
#include "shared/src/widgets/chat/chat_streaming_message.h"

namespace tessarel {
namespace {

constexpr std::size_t kReplyBytes = 1 << 20;
constexpr std::size_t kTokenBytes = 64;
// Tokens that arrive within one frame: 1 KiB a frame streams the reply in about 17 s at 60 frames a second.
constexpr std::size_t kTokensPerFrame = 16;

// A reply of paragraphs, lists and code blocks, as an agent writes it.
const std::string& reply() {
  static const std::string text = [] {
    const std::string pieces[] = {
        "The **insurer instructions** ask for a like-for-like repair of the kitchen and the hallway, with the "
        "rates from the [schedule](citation:?type=assessment_file&file=f1&page=3) and ~~no~~ allowance for "
        "after-hours work.\n\n",
        "- Strip and dispose of the damaged flooring\n- Supply and lay 12 m2 of vinyl plank\n- [x] Skirting\n\n",
        "```\nrate = 42.50 * 12\n```\n\n", "| Item | Qty | Rate |\n|---|---|---|\n| Vinyl | 12 | 42.50 |\n\n"};
    std::string all;
    for (std::size_t i = 0; all.size() < kReplyBytes; ++i) all += pieces[i % 4];
    all.resize(kReplyBytes);
    return all;
  }();
  return text;
}

// The same reply with no blank line: one block that grows to a megabyte.
const std::string& oneBlockReply() {
  static const std::string text = [] {
    std::string all = reply();
    for (std::size_t at = all.find("\n\n"); at != std::string::npos; at = all.find("\n\n", at)) all.erase(at, 1);
    all.resize(kReplyBytes, 'x');
    return all;
  }();
  return text;
}

// A run of 32 KiB with no blank or line break, as a pasted hash or encoded blob arrives: no word break to wrap at.
const std::string& unbrokenRunReply() {
  static const std::string text(32 * 1024, 'x');
  return text;
}

void layOut(Gtk::Window& window) {
  while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  window.check_resize();
}

// Streams the whole reply; each iteration is one frame of tokens. Counts the frames over 16 ms and the parses.
template <class Show>
void streamReply(benchmark::State& state, Show show, const std::string& text = reply()) {
  Gtk::Window window;
  Gtk::ScrolledWindow scroller;
  window.set_default_size(420, 650);
  window.add(scroller);
  std::size_t offset = 0;
  double slowest = 0;
  std::size_t frames = 0;
  auto* shown = show(scroller);
  window.show_all();
  for (auto _ : state) {
    if (offset >= text.size()) {
      state.PauseTiming();
      scroller.remove();
      shown = show(scroller);
      scroller.show_all();
      offset = 0;
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    const std::size_t length = std::min(kTokenBytes * kTokensPerFrame, text.size() - offset);
    shown->frame(std::string_view(text).substr(offset, length));
    layOut(window);
    offset += length;
    ++frames;
    slowest =
        std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["slowest_frame_ms"] = slowest;
  state.counters["parses_per_frame"] = shown->parsesPerFrame(frames);
  scroller.remove();
}

struct StreamingBubble {
  ChatStreamingMessage* message;
  std::size_t parsesBefore = 0;
  void frame(std::string_view tokens) {
    for (std::size_t i = 0; i < tokens.size(); i += kTokenBytes) message->append(tokens.substr(i, kTokenBytes));
    message->refresh();
  }
  [[nodiscard]] double parsesPerFrame(std::size_t frames) const {
    return static_cast<double>(message->body().parseCount()) / static_cast<double>(std::max<std::size_t>(frames, 1));
  }
};

// The way before the streaming body: a markdown body given the whole text each frame, its last block parsed anew.
struct ParsedLastBlock {
  ChatMarkdownBody* body;
  std::string text;
  void frame(std::string_view tokens) {
    text.append(tokens);
    body->setMarkdown(text);
  }
  [[nodiscard]] double parsesPerFrame(std::size_t frames) const {
    return static_cast<double>(body->parseCount()) / static_cast<double>(std::max<std::size_t>(frames, 1));
  }
};

// The bare baseline: one plain label updated each frame with the stream's newest 4 KiB, without markdown.
struct PlainLabel {
  Gtk::Label* label;
  std::string text;
  void frame(std::string_view tokens) {
    text.append(tokens);
    if (text.size() > 4096) text.erase(0, text.size() - 4096);
    label->set_text(text);
  }
  [[nodiscard]] double parsesPerFrame(std::size_t) const { return 0; }
};

// Streams `text` into a streaming message bubble.
void streamBubbleReply(benchmark::State& state, const std::string& text) {
  StreamingBubble bubble{};
  streamReply(
      state,
      [&bubble](Gtk::ScrolledWindow& scroller) {
        bubble = {Gtk::make_managed<ChatStreamingMessage>(TESSAREL_BENCH_SOURCE_DIR, nullptr)};
        scroller.add(*bubble.message);
        return &bubble;
      },
      text);
}

void BM_StreamingBubbleFrame(benchmark::State& state) { streamBubbleReply(state, reply()); }
BENCHMARK(BM_StreamingBubbleFrame)
    ->Iterations(kReplyBytes / (kTokenBytes * kTokensPerFrame))
    ->Unit(benchmark::kMicrosecond);

// One block: the whole reply, and its first 128 KiB beside the body that parses its last block each frame.
void BM_StreamingBubbleFrameOneBlock(benchmark::State& state) { streamBubbleReply(state, oneBlockReply()); }
BENCHMARK(BM_StreamingBubbleFrameOneBlock)
    ->Iterations(kReplyBytes / (kTokenBytes * kTokensPerFrame))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StreamingBubbleFrameOneBlock)->Iterations(128)->Unit(benchmark::kMicrosecond);

// One block that is one unbroken run: each frame lengthens a piece that wraps only between characters.
void BM_StreamingBubbleFrameUnbrokenRun(benchmark::State& state) { streamBubbleReply(state, unbrokenRunReply()); }
BENCHMARK(BM_StreamingBubbleFrameUnbrokenRun)
    ->Iterations(32 * 1024 / (kTokenBytes * kTokensPerFrame))
    ->Unit(benchmark::kMicrosecond);

void BM_ParsedLastBlockFrameOneBlock(benchmark::State& state) {
  ParsedLastBlock parsed{};
  streamReply(
      state,
      [&parsed](Gtk::ScrolledWindow& scroller) {
        parsed = {Gtk::make_managed<ChatMarkdownBody>()};
        scroller.add(*parsed.body);
        return &parsed;
      },
      oneBlockReply());
}
BENCHMARK(BM_ParsedLastBlockFrameOneBlock)->Iterations(128)->Unit(benchmark::kMicrosecond);

void BM_PlainLabelFrameBaseline(benchmark::State& state) {
  PlainLabel plain{};
  streamReply(state, [&plain](Gtk::ScrolledWindow& scroller) {
    plain = {Gtk::make_managed<Gtk::Label>()};
    plain.label->set_line_wrap(true);
    scroller.add(*plain.label);
    return &plain;
  });
}
BENCHMARK(BM_PlainLabelFrameBaseline)
    ->Iterations(kReplyBytes / (kTokenBytes * kTokensPerFrame))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessarel

int main(int argc, char** argv) {
  if (!gtk_init_check(nullptr, nullptr)) return 1;
  Gtk::Main::init_gtkmm_internals();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
