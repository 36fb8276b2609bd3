/*
 * Measures the signed-in shell in a real GTK window: the time a width change takes to reach the
 * screen, and what the shell costs while idle. Both benchmarks check for a display, build a
 * ShownShell and then turn the default main context by hand, since no GTK main loop runs here.
 */
#include <benchmark/benchmark.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "app/core/auth_controller.h"
#include "app/router/auth_router.h"
#include "app/routes/route_table.h"
#include "app/widgets/layouts/shell_layout.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/user.h"

namespace {

using namespace tessarel;
using Clock = std::chrono::steady_clock;

// The static runs the initialisation once and later calls reuse its result. Without a display
// gtk_init_check returns false instead of ending the process, which lets the benchmarks skip.
bool gtkReady() {
  static const bool ready = [] {
    if (!gtk_init_check(nullptr, nullptr)) return false;
    Gtk::Main::init_gtkmm_internals();
    return true;
  }();
  return ready;
}

// The signed-in application's routed view with its shell, at the dashboard.
struct ShownShell {
  // Declared before the window so that it is destroyed after it: the view inside the window uses a
  // router read from this container.
  platform::ProviderContainer container;
  std::unique_ptr<Gtk::Window> window;
  // Borrowed from the window's widget tree; null if the search finds no widget of that name and
  // type.
  ShellLayout* shell = nullptr;

  explicit ShownShell(int width) {
    container.notifier(authControllerProvider)
        .setState(platform::AsyncValue<std::shared_ptr<User>>::data(
            std::make_shared<User>("user-1", "ann@example.com", "Ann", "Lee")));
    window = std::make_unique<Gtk::Window>();
    window->set_default_size(width, 800);
    auto* view = Gtk::make_managed<platform::RouterView>(container.read(authRouterProvider));
    window->add(*view);
    window->show_all();
    container.read(authRouterProvider)->go("/dashboard");
    runFor(std::chrono::milliseconds(300));
    shell = dynamic_cast<ShellLayout*>(find(*window));
  }

  // Depth first, a parent before its children; the first match wins.
  static Gtk::Widget* find(Gtk::Widget& root) {
    if (root.get_name() == "shell_layout") return &root;
    auto* container = dynamic_cast<Gtk::Container*>(&root);
    if (!container) return nullptr;
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::Widget* found = find(*child)) return found;
    }
    return nullptr;
  }

  // Iterates without blocking, so the deadline is still checked when no event arrives.
  static void runFor(std::chrono::milliseconds span) {
    const auto end = Clock::now() + span;
    while (Clock::now() < end) g_main_context_iteration(nullptr, FALSE);
  }
};

// A width change across the 1400 breakpoint: from the window's new size to the shell rebuilt, laid out at that
// width and painted. The budget of one frame at 60 Hz is 16.7 ms.
void BM_ShellRelayoutAcrossTheSidebarBreakpoint(benchmark::State& state) {
  if (!gtkReady()) {
    state.SkipWithError("no display");
    return;
  }
  ShownShell shown(1400);
  if (!shown.shell) {
    state.SkipWithError("no shell");
    return;
  }
  GdkFrameClock* frames = gtk_widget_get_frame_clock(GTK_WIDGET(shown.window->gobj()));
  int paints = 0;
  g_signal_connect_swapped(frames, "after-paint", G_CALLBACK(+[](int* count) { ++*count; }), &paints);
  int width = 1400;
  double worst = 0;
  for (auto _ : state) {
    // Starting from 1400, the first pass goes to 1399 and the next back, so each one crosses the
    // breakpoint.
    width = width == 1400 ? 1399 : 1400;
    shown.window->resize(width, 800);
    // Wait (untimed) for the window manager's answer: the X round trip is not the shell's.
    int w = 0;
    int h = 0;
    do {
      g_main_context_iteration(nullptr, TRUE);
      shown.window->get_size(w, h);
    } while (w != width);
    const auto start = Clock::now();
    const std::size_t rebuilds = shown.shell->rebuildCount();
    const int paintsBefore = paints;
    // A paint alone could still show the old layout, so the rebuild and the new allocation are
    // awaited too.
    while (shown.shell->rebuildCount() == rebuilds || shown.shell->get_allocated_width() != width ||
           paints == paintsBefore) {
      g_main_context_iteration(nullptr, TRUE);
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    worst = std::max(worst, elapsed);
    state.SetIterationTime(elapsed);
  }
  state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(BM_ShellRelayoutAcrossTheSidebarBreakpoint)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// Ten seconds of an idle shell on the real main loop: how often the loop wakes and the CPU time the process uses.
void BM_IdleShellForTenSeconds(benchmark::State& state) {
  if (!gtkReady()) {
    state.SkipWithError("no display");
    return;
  }
  ShownShell shown(1400);
  // Lets start-up work settle before anything is counted.
  ShownShell::runFor(std::chrono::seconds(1));
  for (auto _ : state) {
    timespec cpuStart{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
    bool done = false;
    const guint guard = g_timeout_add_seconds(
        10,
        +[](gpointer flag) -> gboolean {
          *static_cast<bool*>(flag) = true;
          return G_SOURCE_REMOVE;
        },
        &done);
    int wakeups = 0;
    // Each iteration blocks until something is ready, so the count follows the loop's wakeups and
    // not a busy spin.
    while (!done) {
      g_main_context_iteration(nullptr, TRUE);
      ++wakeups;
    }
    static_cast<void>(guard);
    timespec cpuEnd{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
    // Leaves out the guard timer's own wakeup: 31 iterations report 30.
    state.counters["wakeups"] = wakeups - 1;
    // The nanosecond difference may be negative and still adds up: from 1.9 s to 2.1 s is 1000 -
    // 800 = 200 ms.
    state.counters["cpu_ms"] = (cpuEnd.tv_sec - cpuStart.tv_sec) * 1000.0 + (cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e6;
  }
}
BENCHMARK(BM_IdleShellForTenSeconds)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
