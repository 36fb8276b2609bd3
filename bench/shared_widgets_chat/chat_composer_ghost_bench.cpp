// The composer's keystroke to a drawn ghost when the completion cache answers, for the target "within one 16 ms
// frame", in a real window 700 wide as the docked panel. The cache holds "the roof area" after "Please price ", so
// typing "t" there shows "he roof area" at once; each step is the key's press and release through the field, the
// pending work it queued, the layout (again after that work) and one painted frame, and the step counts only when the
// ghost is what the field draws next. Beside it the bare baseline: the same keystroke and frame into a plain text view
// of the same size. The session runs against the tests' fake agent service on loopback, signed in through the fake
// sign-in; only the first completion goes there. Both report their steps' mean, median, 99th percentile and slowest,
// and how many took over 16 ms.

#include <benchmark/benchmark.h>
#include <gdk/gdkkeysyms.h>
#include <glib.h>
#include <gtkmm/box.h>
#include <gtkmm/textview.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/shared_widgets_chat/frame_times.h"
#include "bench/support/painted_window.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/config/config.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/widgets/chat/chat_composer.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/support/fake_agent_service.h"
#include "tests/support/fake_backend.h"

namespace tessarel {
namespace {

constexpr const char* kKey = "bench-composer";
constexpr const char* kTyped = "Please price ";

using bench::gtkReady;

class KeyAdapter final : public ChatDomainAdapter {
 public:
  [[nodiscard]] std::string sessionKey() const override { return kKey; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return {.assessmentUid = kKey}; }
};

// Runs the loop until `done` or two seconds of real time have passed.
bool runUntil(const std::function<bool()>& done) {
  const gint64 deadline = g_get_monotonic_time() + 2 * G_USEC_PER_SEC;
  while (!done() && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, FALSE);
  return done();
}

// One key's press and release through the widget, as the window would deliver them.
void keystroke(Gtk::Widget& widget, guint keyval) {
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(widget.get_toplevel()->get_window()->gobj()));
    event->key.keyval = keyval;
    event->key.send_event = TRUE;
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(widget.gobj(), event);
    gdk_event_free(event);
  }
}

// Times `step` (a keystroke and its frame) once per iteration, with `reset` before it outside the timing.
template <class Reset, class Step>
void timeSteps(benchmark::State& state, std::vector<double>& steps, Reset reset, Step step) {
  for (auto _ : state) {
    state.PauseTiming();
    reset();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (!step()) {
      state.SkipWithError("the keystroke's frame did not show what it should");
      break;
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    steps.push_back(took.count());
  }
}

void BM_BareTextViewKeystrokeToFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  bench::PaintedWindow shown(700, 120);
  Gtk::TextView field;
  shown.window.add(field);
  shown.window.show_all();
  shown.frame([] {});
  std::vector<double> steps;
  timeSteps(
      state, steps,
      [&] {
        field.get_buffer()->set_text(kTyped);
        field.get_buffer()->place_cursor(field.get_buffer()->end());
        shown.frame([] {});
      },
      [&] {
        keystroke(field, GDK_KEY_t);
        shown.frame([] {});
        return field.get_buffer()->get_text() == std::string(kTyped) + "t";
      });
  bench::reportFrameTimes(state, steps, 16, "16");
}
BENCHMARK(BM_BareTextViewKeystrokeToFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ComposerKeystrokeToCachedGhost(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  test::FakeBackend backend;
  test::FakeAgentService agent(backend);
  agent.greetStreams();
  backend.setRecording(false);
  backend.respond("POST", test::FakeAgentService::sessionPath("s1", "/completion"), 200,
                  R"({"completion":"the roof area"})");
  const test::ScopedFakeAuthSeam seam;
  Config::overrideRestBaseUrl(backend.baseUrl());
  {
    platform::ProviderContainer container;
    using ClientValue = platform::AsyncValue<std::shared_ptr<HttpClientWrapper>>;
    const platform::ProviderSubscription client =
        container.listen(httpClientControllerProvider, [](const ClientValue*, const ClientValue&) {});
    container.notifier(test::fakeAuthControllerProvider).signIn("user-a");
    container.read(chatAdapterRegistryProvider)->registerAdapter(kKey, std::make_shared<KeyAdapter>());
    const platform::Future<void> starting = container.notifier(goAgentSessionControllerProvider(kKey)).initSession();
    if (!runUntil([&] {
          return container.read(goAgentSessionControllerProvider(kKey)).phase == GoAgentSessionPhase::ready;
        })) {
      Config::overrideRestBaseUrl(std::nullopt);
      return state.SkipWithError("the session never connected");
    }
    bench::PaintedWindow shown(700, 120);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    auto* composer = Gtk::make_managed<ChatComposer>(container, kKey, std::make_shared<KeyAdapter>());
    column->pack_end(*composer, false, false);
    shown.window.add(*column);
    shown.window.show_all();
    shown.frame([] {});
    Gtk::TextView& field = composer->field();
    field.grab_focus();
    const auto typeBase = [&] {
      field.get_buffer()->set_text(kTyped);
      field.get_buffer()->place_cursor(field.get_buffer()->end());
    };
    // The one request: after its debounce the service's answer is shown and cached.
    typeBase();
    if (!runUntil([&] { return composer->controller().ghostText() == "the roof area"; })) {
      Config::overrideRestBaseUrl(std::nullopt);
      return state.SkipWithError("the first completion never arrived");
    }
    std::vector<double> steps;
    timeSteps(
        state, steps,
        [&] {
          // Back to the base text with the ghost dropped, so that the next "t" is looked up afresh.
          keystroke(field, GDK_KEY_Escape);
          typeBase();
          keystroke(field, GDK_KEY_Escape);
          shown.frame([] {});
          bench::PaintedWindow::pump();
        },
        [&] {
          keystroke(field, GDK_KEY_t);
          shown.frame([] {});
          return composer->controller().ghostText() == "he roof area";
        });
    bench::reportFrameTimes(state, steps, 16, "16");
    shown.window.remove();
  }
  Config::overrideRestBaseUrl(std::nullopt);
}
BENCHMARK(BM_ComposerKeystrokeToCachedGhost)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace tessarel

BENCHMARK_MAIN();
