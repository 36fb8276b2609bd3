// The chat transcript in a real window, 700 by 900 as the docked panel: opening it on 1,000 stored messages until
// the first painted frame that shows the last of them, beside a window holding one label (the bare first show) and
// beside a box holding one bubble per message; and 2,000 stored messages scrolled from the end to the top and back
// in 120 px steps, each step through one laid-out and painted frame, beside a frame painted with nothing changed.
// The scroll reports its frames' mean, median, 99th percentile and slowest, and how many took over 16.7 ms.

#include <benchmark/benchmark.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/shared_widgets_chat/chat_bench_conversation.h"
#include "bench/shared_widgets_chat/frame_times.h"
#include "bench/support/bare_first_show.h"
#include "bench/support/painted_window.h"
#include "platform/state/provider_container.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/widgets/chat/chat_message_bubble.h"
#include "shared/src/widgets/chat/chat_panel_transcript.h"

namespace tessarel {
namespace {

constexpr const char* kKey = "bench-chat";

using bench::gtkReady;

struct Window : bench::PaintedWindow {
  Window() : PaintedWindow(700, 900) {}
};

// A container whose session holds `count` stored messages and is connected, so that no banner shows.
std::unique_ptr<platform::ProviderContainer> sessionWith(int count) {
  auto container = std::make_unique<platform::ProviderContainer>();
  GoAgentSessionState state;
  state.messages = benchConversation(count);
  state.phase = GoAgentSessionPhase::ready;
  state.connectionStatus = SseConnectionStatus::connected;
  state.workerConnected = true;
  container->notifier(goAgentSessionControllerProvider(kKey)).setState(std::move(state));
  return container;
}

// The window holding the transcript; at the end of the conversation once its last message is bound and in view.
struct ShownTranscript : Window {
  std::unique_ptr<platform::ProviderContainer> container;
  ChatPanelTranscript* transcript = nullptr;
  std::string lastKey;

  explicit ShownTranscript(int count) : container(sessionWith(count)) {
    lastKey = "chat_message_m" + std::to_string(count - 1);
  }
  void open() {
    transcript = Gtk::make_managed<ChatPanelTranscript>(*container, kKey, nullptr, TESSAREL_BENCH_SOURCE_DIR);
    window.add(*transcript);
    window.show_all();
  }
  void frame() {
    PaintedWindow::frame([this] {
      if (transcript) transcript->storedRows().layoutNow();
    });
  }
  [[nodiscard]] bool showsTheEnd() const {
    Gtk::Widget* last = transcript->entry(lastKey);
    if (!last || !last->get_mapped()) return false;
    const Glib::RefPtr<Gtk::Adjustment> adjustment = transcript->scroller().get_vadjustment();
    return adjustment->get_page_size() > 0 &&
           adjustment->get_value() + adjustment->get_page_size() >= adjustment->get_upper() - 1;
  }
  void close() {
    window.remove();
    transcript = nullptr;
    pump();
  }
};

void BM_BareWindowFirstShow(benchmark::State& state) { bench::measureBareFirstShow(state, 700, 900, "Chat"); }
BENCHMARK(BM_BareWindowFirstShow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenTranscriptOn1000MessagesToFirstFrameWithContent(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ShownTranscript shown(1000);  // the stored conversation is the session's before the panel opens
    state.ResumeTiming();
    shown.open();
    frames = 0;
    do {
      shown.frame();
      ++frames;
    } while (!shown.showsTheEnd() && frames < 20);
    state.PauseTiming();
    if (!shown.showsTheEnd()) state.SkipWithError("the end of the conversation never showed");
    shown.close();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_OpenTranscriptOn1000MessagesToFirstFrameWithContent)->Unit(benchmark::kMillisecond)->Iterations(5);

// The peer: one bubble per message, all of them built, in a scrolled box.
void BM_BoxOfAll1000BubblesFirstShow(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  const std::vector<ChatMessage> messages = benchConversation(1000);
  for (auto _ : state) {
    Window shown;
    Gtk::ScrolledWindow scroller;
    Gtk::Box box(Gtk::ORIENTATION_VERTICAL, 10);
    for (const ChatMessage& message : messages) {
      box.pack_start(*Gtk::make_managed<ChatMessageBubble>(
                         message, ChatMessageBubbleOptions{.assetsDir = TESSAREL_BENCH_SOURCE_DIR}),
                     false, false);
    }
    scroller.add(box);
    shown.window.add(scroller);
    shown.window.show_all();
    shown.frame();
    state.PauseTiming();
    shown.window.remove();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BoxOfAll1000BubblesFirstShow)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bare baseline of a frame: the open transcript painted again with nothing changed.
void BM_StillFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownTranscript shown(2000);
  shown.open();
  for (int i = 0; i < 5; ++i) shown.frame();
  for (auto _ : state) shown.frame();
  shown.close();
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMillisecond);

void BM_Scroll2000MessagesEndToEnd(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownTranscript shown(2000);
  shown.open();
  for (int i = 0; i < 5; ++i) shown.frame();
  const Glib::RefPtr<Gtk::Adjustment> adjustment = shown.transcript->scroller().get_vadjustment();
  std::vector<double> times;
  for (auto _ : state) {
    // From the end to the top, then back to the end: the upper bound moves as heights are measured.
    for (const double step : {-120.0, 120.0}) {
      for (;;) {
        const double end = adjustment->get_upper() - adjustment->get_page_size();
        const double value = adjustment->get_value();
        if ((step < 0 && value <= 0) || (step > 0 && value >= end)) break;
        const auto start = std::chrono::steady_clock::now();
        adjustment->set_value(std::clamp(value + step, 0.0, end));
        shown.frame();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
      }
    }
  }
  bench::reportFrameTimes(state, times, 16.7, "16.7");
  shown.close();
}
BENCHMARK(BM_Scroll2000MessagesEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tessarel

BENCHMARK_MAIN();
