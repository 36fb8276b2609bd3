// A project of 2,000 issues (the development backend's large project) opened in a real 1280 × 800 window, tab by
// tab as a user opens them: the List, Board, Flow and Gantt tabs against the fake backend on loopback, which answers
// the project's issue list with the generated issues. Per tab, one run: the first frame showing content counted
// from the moment the reply leaves the backend (target 100 ms), then 120 scroll steps of 90 px each through one
// frame, and on the Board a card and on the Gantt a bar dragged 120 steps, each through one frame; counters give the
// mean and the longest frame (target 16.7 ms). Beside the List, a GtkTreeView of the same 2,000 rows (their names,
// types, statuses and dates) is the peer: its first frame from the same reply (parsed and put into its store) and
// its scroll steps.
//
// Run under a display large enough for the window:
//   xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" build/bench/bin/hub_screens_project_tabs_bench \
//     --benchmark_filter=Project

#include <benchmark/benchmark.h>
#include <glib.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/liststore.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/painted_window.h"
#include "hub/features/project_hub/list/filtered_issues_view.h"
#include "hub/features/project_hub/list/hierarchical_issue_view.h"
#include "hub/features/project_hub/list/list_tab.h"
#include "hub/screens/project/tabs/board_body.h"
#include "hub/screens/project/tabs/board_tab.h"
#include "hub/screens/project/tabs/flow_tab.h"
#include "hub/screens/project/tabs/gantt_tab.h"
#include "hub/screens/project/tabs/gantt_timeline_view.h"
#include "platform/async/clock.h"
#include "platform/state/global_provider_container.h"
#include "shared/src/config/config.h"
#include "shared/src/models/line_item.h"
#include "shared/src/widgets/recycling_row_list.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/fake_backend.h"
#include "tools/dev_backend/generated_line_items.h"
#include "tools/dev_backend/seed_relative_dates.h"

namespace {

using namespace tessarel;
using bench::gtkReady;
using Steady = std::chrono::steady_clock;

constexpr int kIssues = 2000;
constexpr int kSteps = 120;

double msSince(Steady::time_point from) {
  return std::chrono::duration<double, std::milli>(Steady::now() - from).count();
}

// A user's scroll or drag moves once a frame: the rest of the frame's 16.7 ms passes before the next step, so that
// what the lists leave for their next frame (the rows beside the viewport) runs in the step after, as on screen.
void awaitNextFrame(Steady::time_point stepStart) {
  const double left = 16.7 - msSince(stepStart);
  if (left > 0) g_usleep(static_cast<gulong>(left * 1000));
}

// The large project's issue list as the development backend sends it.
const std::string& projectReply() {
  static const std::string reply = [] {
    Json issues = Json::array();
    const std::int64_t now = platform::Clock::current().wallMillis();
    for (Json& issue : devbackend::generatedProjectIssues(devbackend::kGeneratedProjectId, kIssues)) {
      devbackend::resolveRelativeDates(issue, now);
      issue["attachments"] = Json::array();
      issues.push_back(std::move(issue));
    }
    return issues.dump();
  }();
  return reply;
}

void eachDescendant(Gtk::Widget& widget, const std::function<void(Gtk::Widget&)>& visit) {
  visit(widget);
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) eachDescendant(*child, visit);
  }
}

// The adjustment of the longest scroll inside `root`: what a user's wheel moves on that tab.
Glib::RefPtr<Gtk::Adjustment> longestScroll(Gtk::Widget& root) {
  Glib::RefPtr<Gtk::Adjustment> longest;
  const auto consider = [&longest](const Glib::RefPtr<Gtk::Adjustment>& adjustment) {
    if (!adjustment) return;
    const double range = adjustment->get_upper() - adjustment->get_page_size();
    if (!longest || range > longest->get_upper() - longest->get_page_size()) longest = adjustment;
  };
  eachDescendant(root, [&consider](Gtk::Widget& widget) {
    if (auto* list = dynamic_cast<RecyclingRowList*>(&widget)) consider(list->scrollAdjustment());
    if (auto* scrolled = dynamic_cast<Gtk::ScrolledWindow*>(&widget)) consider(scrolled->get_vadjustment());
  });
  return longest;
}

void pointerAt(Gtk::Widget& widget, GdkEventType type, double x, double y) {
  GdkEvent* event = gdk_event_new(type);
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
  if (type == GDK_MOTION_NOTIFY) {
    event->motion.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
    event->motion.x = x;
    event->motion.y = y;
  } else {
    event->button.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
    event->button.x = x;
    event->button.y = y;
    event->button.button = 1;
  }
  gdk_event_set_device(event, pointer);
  gtk_widget_event(widget.gobj(), event);
  gdk_event_free(event);
}

// The frames of one run: their mean and the longest.
struct FrameTimes {
  double total = 0;
  double longest = 0;
  int count = 0;
  void add(double ms) {
    total += ms;
    longest = std::max(longest, ms);
    ++count;
  }
  void report(benchmark::State& state, const std::string& name) const {
    state.counters[name + "_mean_ms"] = count ? total / count : 0;
    state.counters[name + "_longest_ms"] = longest;
  }
};

// The window, the signed-in container over the fake backend, and the moment the issue list's reply left it.
struct ProjectWindow : bench::PaintedWindow {
  test::FakeBackend backend;
  std::optional<test::SignedInContainer> signedIn;
  std::optional<Steady::time_point> replied;

  ProjectWindow() : PaintedWindow(1280, 800) {
    Config::overrideRestBaseUrl(backend.baseUrl());
    signedIn.emplace();
    platform::setGlobalProviderContainer(signedIn->container);
    backend.on("GET", std::string("/go-api/pm/projects/") + devbackend::kGeneratedProjectId + "/issues",
               [this](const test::FakeRequest&) {
                 replied = Steady::now();
                 return test::FakeResponse{.status = 200, .body = projectReply()};
               });
  }
  ~ProjectWindow() {
    window.remove();
    pump();
    platform::clearGlobalProviderContainer();
    Config::overrideRestBaseUrl(std::nullopt);
  }
  [[nodiscard]] platform::ProviderContainer& container() { return signedIn->container; }

  // One painted frame, with the recycling lists' pending layout taken in it as their own frame would. Until the tab
  // has settled its lists are looked for on every frame; then the ones found are kept, so that a scroll step costs
  // no walk of the window.
  void paint() {
    frame([this] {
      if (settled_) {
        for (RecyclingRowList* list : lists_) list->layoutNow();
        return;
      }
      for (RecyclingRowList* list : listsShown()) list->layoutNow();
    });
  }

  // Shows `tab`, turns the loop until `shown` holds, and paints: the milliseconds from the reply to that frame.
  double open(Gtk::Widget& tab, const std::function<bool()>& shown) {
    replied.reset();
    window.add(tab);
    window.show_all();
    const Steady::time_point limit = Steady::now() + std::chrono::seconds(30);
    while (!(replied && shown()) && Steady::now() < limit) g_main_context_iteration(nullptr, FALSE);
    if (!replied || !shown()) return -1;
    paint();
    return std::chrono::duration<double, std::milli>(Steady::now() - *replied).count();
  }

  // The rows beside the viewport are bound on the frames after the first.
  void settle() {
    for (int i = 0; i < 6; ++i) {
      paint();
      g_usleep(20'000);
    }
    lists_ = listsShown();
    settled_ = true;
  }

 private:
  std::vector<RecyclingRowList*> listsShown() {
    std::vector<RecyclingRowList*> lists;
    if (Gtk::Widget* child = window.get_child()) {
      eachDescendant(*child, [&lists](Gtk::Widget& widget) {
        if (auto* list = dynamic_cast<RecyclingRowList*>(&widget)) lists.push_back(list);
      });
    }
    return lists;
  }
  std::vector<RecyclingRowList*> lists_;
  bool settled_ = false;

 public:
  FrameTimes scroll(Gtk::Widget& root) {
    FrameTimes times;
    const Glib::RefPtr<Gtk::Adjustment> adjustment = longestScroll(root);
    if (!adjustment) return times;
    double step = 90;
    for (int i = 0; i < kSteps; ++i) {
      const double value = adjustment->get_value();
      if (value + step > adjustment->get_upper() - adjustment->get_page_size() || value + step < 0) step = -step;
      const Steady::time_point start = Steady::now();
      adjustment->set_value(value + step);
      paint();
      times.add(msSince(start));
      awaitNextFrame(start);
    }
    return times;
  }
};

// One run of a tab: its first frame as the iteration's time, its scroll and its drag as counters.
template <class Tab>
void runTab(benchmark::State& state, const std::function<Tab*(ProjectWindow&)>& make,
            const std::function<bool(Tab&)>& shown, const std::function<FrameTimes(ProjectWindow&, Tab&)>& drag) {
  if (!gtkReady()) return state.SkipWithError("no display");
  FrameTimes first;
  for (auto _ : state) {
    ProjectWindow shownWindow;
    Tab* tab = make(shownWindow);
    const double ms = shownWindow.open(*tab, [&shown, tab] { return shown(*tab); });
    if (ms < 0) return state.SkipWithError("the tab showed no issues");
    state.SetIterationTime(ms / 1000);
    first.add(ms);
    state.PauseTiming();
    shownWindow.settle();
    shownWindow.scroll(*tab).report(state, "scroll");
    if (drag) drag(shownWindow, *tab).report(state, "drag");
    state.ResumeTiming();
  }
  state.counters["first_frame_longest_ms"] = first.longest;
}

void BM_ProjectListTab(benchmark::State& state) {
  runTab<cadix::ListTab>(
      state,
      [](ProjectWindow& shown) {
        return Gtk::make_managed<cadix::ListTab>(shown.container(), devbackend::kGeneratedProjectId);
      },
      [](cadix::ListTab& tab) { return tab.issueView() != nullptr; }, {});
}
BENCHMARK(BM_ProjectListTab)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The peer of the List: the same reply parsed into a GtkListStore of 2,000 rows under a GtkTreeView.
void BM_ProjectListPeerTreeView(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  struct Columns : Gtk::TreeModelColumnRecord {
    Gtk::TreeModelColumn<Glib::ustring> name, type, status, start, end;
    Columns() {
      add(name);
      add(type);
      add(status);
      add(start);
      add(end);
    }
  } columns;
  FrameTimes first;
  for (auto _ : state) {
    bench::PaintedWindow shown(1280, 800);
    Gtk::ScrolledWindow scrolled;
    Gtk::TreeView tree;
    scrolled.add(tree);
    shown.window.add(scrolled);
    tree.append_column("Name", columns.name);
    tree.append_column("Type", columns.type);
    tree.append_column("Status", columns.status);
    tree.append_column("Start", columns.start);
    tree.append_column("End", columns.end);
    shown.window.show_all();
    shown.frame();
    const Steady::time_point replied = Steady::now();
    const Glib::RefPtr<Gtk::ListStore> store = Gtk::ListStore::create(columns);
    for (const Json& each : Json::parse(projectReply())) {
      const LineItem issue = LineItem::fromJson(each);
      Gtk::TreeRow row = *store->append();
      row[columns.name] = issue.name.value_or("");
      row[columns.type] = issue.lineItemType.value_or("");
      row[columns.status] = issue.status ? issue.status->toString() : "";
      row[columns.start] = issue.timeStart ? issue.timeStart->toIso8601Utc() : "";
      row[columns.end] = issue.timeEnd ? issue.timeEnd->toIso8601Utc() : "";
    }
    tree.set_model(store);
    shown.frame();
    const double ms = msSince(replied);
    state.SetIterationTime(ms / 1000);
    first.add(ms);
    state.PauseTiming();
    FrameTimes scroll;
    const Glib::RefPtr<Gtk::Adjustment> adjustment = scrolled.get_vadjustment();
    double step = 90;
    for (int i = 0; i < kSteps; ++i) {
      const double value = adjustment->get_value();
      if (value + step > adjustment->get_upper() - adjustment->get_page_size() || value + step < 0) step = -step;
      const Steady::time_point start = Steady::now();
      adjustment->set_value(value + step);
      shown.frame();
      scroll.add(msSince(start));
      awaitNextFrame(start);
    }
    scroll.report(state, "scroll");
    state.ResumeTiming();
  }
  state.counters["first_frame_longest_ms"] = first.longest;
}
BENCHMARK(BM_ProjectListPeerTreeView)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ProjectBoardTab(benchmark::State& state) {
  runTab<cadix::BoardTab>(
      state,
      [](ProjectWindow& shown) {
        return Gtk::make_managed<cadix::BoardTab>(shown.container(), devbackend::kGeneratedProjectId);
      },
      [](cadix::BoardTab& tab) { return tab.board() != nullptr; },
      [](ProjectWindow& shown, cadix::BoardTab& tab) {
        // A card of the Backlog column carried over the columns and back, the column under it lit.
        FrameTimes times;
        const std::vector<cadix::BoardColumnView*>& columns = tab.board()->columns();
        const std::string card = std::string(devbackend::kGeneratedProjectId) + "-1";
        std::size_t over = 0;
        for (int i = 0; i < kSteps; ++i) {
          const Steady::time_point start = Steady::now();
          columns[over]->dragLeave();
          over = (over + 1) % columns.size();
          benchmark::DoNotOptimize(columns[over]->dragMotion(card));
          shown.paint();
          times.add(msSince(start));
          awaitNextFrame(start);
        }
        columns[over]->dragLeave();
        return times;
      });
}
BENCHMARK(BM_ProjectBoardTab)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ProjectFlowTab(benchmark::State& state) {
  runTab<cadix::FlowTab>(
      state,
      [](ProjectWindow& shown) {
        return Gtk::make_managed<cadix::FlowTab>(shown.container(), devbackend::kGeneratedProjectId);
      },
      [](cadix::FlowTab& tab) { return tab.filteredView() != nullptr && tab.filteredView()->body() != nullptr; }, {});
}
BENCHMARK(BM_ProjectFlowTab)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ProjectGanttTab(benchmark::State& state) {
  runTab<cadix::GanttTab>(
      state,
      [](ProjectWindow& shown) {
        return Gtk::make_managed<cadix::GanttTab>(shown.container(), devbackend::kGeneratedProjectId);
      },
      [](cadix::GanttTab& tab) { return tab.timeline() != nullptr; },
      [](ProjectWindow& shown, cadix::GanttTab& tab) {
        // The first row's bar pressed and dragged along, then let go where it started, so nothing is saved.
        FrameTimes times;
        cadix::GanttTimelineView& timeline = *tab.timeline();
        if (timeline.layout().outline.rows.empty()) return times;
        const std::optional<Gdk::Rectangle> bar =
            timeline.hitRect("gantt-bar-" + timeline.layout().outline.rows.front()->id.value_or(""));
        if (!bar) return times;
        const double x = bar->get_x() + bar->get_width() / 2.0;
        const double y = bar->get_y() + bar->get_height() / 2.0;
        pointerAt(timeline.chart(), GDK_BUTTON_PRESS, x, y);
        double dx = 0;
        for (int i = 0; i < kSteps; ++i) {
          const Steady::time_point start = Steady::now();
          dx = dx > 200 ? 0 : dx + 7;
          pointerAt(timeline.chart(), GDK_MOTION_NOTIFY, x + dx, y);
          shown.paint();
          times.add(msSince(start));
          awaitNextFrame(start);
        }
        pointerAt(timeline.chart(), GDK_BUTTON_RELEASE, x, y);
        return times;
      });
}
BENCHMARK(BM_ProjectGanttTab)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
