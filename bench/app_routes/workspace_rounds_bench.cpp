// A user's long day in one process: the signed-in application's pages under its chat panel, against the development
// backend, round after round: asm-1001 opened from the dashboard, each of its tabs visited, its chat opened and
// closed, back to the dashboard; the reports hub, a report in it and back; then "Bathroom leak" opened and back. After
// three warm-up rounds, thirty more, and
// the heap's in-use bytes (mallinfo2, after the main loop has drained) at the end of each: what a round leaves behind
// is the growth per round (heap_growth_per_round_bytes), which a day of rounds multiplies. The visit is what a user
// does most, the way a user does it: a click of the pointer through the X server on asm-1001's card on the
// dashboard, the workspace shown with its photos drawn, and a click on its back control.
//
// Run under a display large enough for the workspace:
//   xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" build/bench/bin/workspace_rounds_bench

#include <benchmark/benchmark.h>
#include <gtkmm/button.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/route_paths.h"
#include "app/screens/assessments/widgets/card/assessment_card.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/files/cached_s3_image.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/sandbox.h"

namespace {

using namespace tessarel;
using std::chrono::milliseconds;

constexpr int kWarmUpRounds = 3;
constexpr int kMeasuredRounds = 30;

// Bytes the allocator has handed out and not had back, in its arenas and in its own maps.
double heapInUseBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

// The fixture's signed-in window, driven by a program instead of a test.
class WorkspaceRounds : public test::SignedInWindowTest {
 public:
  void start() {
    SetUp();
    if (!container_.notifier(authControllerProvider).currentUser()) throw std::runtime_error("not signed in");
    show(kDashboardLocation, true);
    shown(card("asm-1001"));
  }
  void stop() { TearDown(); }

  // What a user does most: the assessment opened from its card, its photos shown, and back.
  void visit() {
    const std::string workspace = "/assessments/asm-1001";
    if (!clickOnScreenUntil(card("asm-1001"), [&] { return location() == workspace; })) {
      throw std::runtime_error("clicking asm-1001's card at " + location());
    }
    shown("assessment_header_tab_bar");
    waitFor([&] { return picturesDrawn(*window_) > 0; }, "the workspace's photos");
    drain();
    if (!clickOnScreenUntil("assessment_header_back", [&] { return location() == kDashboardLocation; })) {
      throw std::runtime_error("clicking the workspace's back at " + location());
    }
    shown(card("asm-1001"));
    drain();
  }
  static int picturesDrawn(Gtk::Widget& widget) {
    int drawn = 0;
    if (auto* image = dynamic_cast<CachedS3Image*>(&widget); image && image->picture() && widget.get_is_drawable()) {
      ++drawn;
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) drawn += picturesDrawn(*child);
    }
    return drawn;
  }

  void round() {
    openFromDashboard("asm-1001");
    visitTabs();
    openAndCloseChat();
    backToDashboard();
    openReportFromHub();
    openFromDashboard("asm-1002");
    backToDashboard();
  }

  // The loop run for a while, then until nothing is ready: replies, frames and deferred work of the last step done.
  // A loop that never goes quiet (a spinner's frames) cannot be waited out, so the settling time is fixed.
  static void drain(milliseconds settle = milliseconds(300)) {
    test::runLoopUntil([] { return false; }, settle);
    for (int i = 0; i < 10000 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
  }

  void TestBody() override {}

 private:
  static std::string card(const std::string& id) { return "assessment_grid_" + id; }

  void pressShown(const std::string& name) {
    auto* button = dynamic_cast<Gtk::Button*>(&shown(name));
    if (!button) throw std::runtime_error(name + " is no button");
    button->clicked();
  }
  void waitFor(const std::function<bool()>& done, const std::string& what) {
    if (!test::runLoopUntil(done, test::kBound)) throw std::runtime_error(what + " at " + location());
  }

  void openFromDashboard(const std::string& id) {
    auto* shownCard = dynamic_cast<AssessmentCard*>(&shown(card(id)));
    if (!shownCard) throw std::runtime_error(id + " has no card");
    shownCard->open();
    waitFor([&] { return location() == "/assessments/" + id; }, "opening " + id);
    shown("assessment_header_tab_bar");
    drain();
  }
  // Each tab in turn, then the first again, so the next visit opens where this one did.
  void visitTabs() {
    std::vector<std::string> tabs;
    collectTabs(shown("assessment_header_tab_bar"), tabs);
    if (tabs.size() < 2) throw std::runtime_error("no tabs");
    for (const std::string& tab : tabs) {
      pressShown(tab);
      drain();
    }
    pressShown(tabs.front());
    drain();
  }
  static void collectTabs(Gtk::Widget& widget, std::vector<std::string>& names) {
    if (dynamic_cast<Gtk::Button*>(&widget) && widget.get_name().find("assessment_header_tab_") == 0) {
      names.push_back(widget.get_name());
      return;
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) collectTabs(*child, names);
    }
  }
  void openAndCloseChat() {
    // Shown over the workspace only.
    panel_ = dynamic_cast<FloatingChatPanel*>(&shown("global_chat_panel"));
    if (!panel_) throw std::runtime_error("no chat panel");
    pressInPanel("chat_panel_bubble");
    waitFor([&] { return panel_->shape() == ChatPanelShape::floating; }, "opening the chat");
    drain();
    pressInPanel("chat_panel_minimize_button");
    waitFor([&] { return panel_->shape() == ChatPanelShape::bubble; }, "closing the chat");
    drain();
  }
  // The overlay's own control: the shell's panel beneath has its own of the same name.
  void pressInPanel(const std::string& name) {
    Gtk::Button* button = nullptr;
    waitFor(
        [&] {
          button = test::findWidgetAs<Gtk::Button>(*panel_, name);
          return button && button->get_is_drawable();
        },
        name);
    button->clicked();
  }
  void backToDashboard() {
    pressShown("assessment_header_back");
    waitFor([&] { return location() == kDashboardLocation; }, "going back");
    shown(card("asm-1001"));
    drain();
  }

  // The hub from the sidebar, a report's card by the pointer (a card is no button), its back, and the sidebar home.
  void openReportFromHub() {
    pressShown("navigation_sidebar_item_/reports");
    waitFor([&] { return location() == "/reports"; }, "opening the reports hub");
    // The hub lays its cards out again as its lists arrive: a click before then may land on another card.
    drain(milliseconds(1500));
    const std::string report = "0x5eed0001";
    const bool opened = clickOnScreenUntil(
        [&]() -> Gtk::Widget& {
          Gtk::Widget* card = nullptr;
          waitFor(
              [&] {
                card = find("report_card_" + report);
                if (!card) card = find("report_grid_" + report);
                return card && card->get_is_drawable() && !test::pushedPageSliding(*window_);
              },
              "the report's card");
          return *card;
        },
        [&] { return location() == "/reports/" + report; });
    if (!opened) throw std::runtime_error("opening the report at " + location());
    drain();
    pressShown("report_back_button");
    waitFor([&] { return location() == "/reports"; }, "back to the hub");
    drain();
    pressShown("navigation_sidebar_item_/dashboard");
    waitFor([&] { return location() == kDashboardLocation; }, "home from the hub");
    shown(card("asm-1001"));
    drain();
  }

  FloatingChatPanel* panel_ = nullptr;
};

// The heap's growth per step after warm-up steps, `step` a round or a visit.
void measureHeapGrowth(benchmark::State& state, void (WorkspaceRounds::*step)()) {
  test::enterSandbox();
  WorkspaceRounds rounds;
  rounds.start();
  for (auto _ : state) {
    for (int i = 0; i < kWarmUpRounds; ++i) (rounds.*step)();
    WorkspaceRounds::drain(milliseconds(1000));
    const double first = heapInUseBytes();
    double last = first;
    // Fewer rounds for a run under a heap profiler, which is many times slower.
    const char* asked = g_getenv("WORKSPACE_ROUNDS");
    const int measured = asked ? std::max(1, std::atoi(asked)) : kMeasuredRounds;
    for (int i = 1; i <= measured; ++i) {
      (rounds.*step)();
      WorkspaceRounds::drain(milliseconds(500));
      const double now = heapInUseBytes();
      std::fprintf(stderr, "round %2d: heap %.1f KiB (%+.1f KiB)\n", i, now / 1024, (now - last) / 1024);
      last = now;
    }
    // Under a heap profiler, its peak is made the state after the last round: a large block, held for a moment, puts
    // the highest consumption there, and the peaks of two runs with different round counts differ by what rounds
    // leave behind.
    if (asked) {
      void* mark = std::malloc(std::size_t{1} << 30);
      benchmark::DoNotOptimize(mark);
      std::free(mark);
    }
    state.counters["heap_start_bytes"] = first;
    state.counters["heap_end_bytes"] = last;
    state.counters["heap_growth_per_round_bytes"] = (last - first) / measured;
  }
  rounds.stop();
  test::leaveSandbox();
}
void BM_WorkspaceRoundsHeapGrowth(benchmark::State& state) { measureHeapGrowth(state, &WorkspaceRounds::round); }
void BM_WorkspaceVisitHeapGrowth(benchmark::State& state) { measureHeapGrowth(state, &WorkspaceRounds::visit); }
BENCHMARK(BM_WorkspaceRoundsHeapGrowth)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_WorkspaceVisitHeapGrowth)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
