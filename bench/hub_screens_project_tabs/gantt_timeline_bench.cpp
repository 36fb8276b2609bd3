// The Gantt timeline in a real 1280 × 800 window with 5,000 issues and 3,000 dependencies, at its natural height
// inside an outer scroll as in the schedule section: a frame painted with nothing changed (the still frame), one
// 90 px scroll step through one frame, one step of a bar drag and one step of a link drag, each through one frame
// (targets: 16 ms each); and the decoding of a project's issue list as a save's reload reads it, beside a bare
// parse of the same text (target: 150 ms).

#include <benchmark/benchmark.h>
#include <glib.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/scrolledwindow.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/support/painted_window.h"
#include "hub/screens/project/tabs/gantt_timeline_view.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/civil_date.h"

namespace {

using namespace tessarel;
using bench::gtkReady;

constexpr int kIssues = 5000;
constexpr int kDependencies = 3000;

// A year of two-to-ten-day tasks around today, with pseudo-random dependencies, as the wire would send them.
Json ganttBenchWire() {
  Json issues = Json::array();
  unsigned seed = 11;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % 100000;
  };
  const CivilDate today = localDate(DateTime::fromMicrosecondsSinceEpoch(g_get_real_time(), false));
  for (int i = 0; i < kIssues; ++i) {
    const CivilDate start = addDays(today, static_cast<int>(next() % 120) - 60);
    const CivilDate end = addDays(start, 1 + static_cast<int>(next() % 9));
    issues.push_back({{"id", "i" + std::to_string(i)},
                      {"name", "Task " + std::to_string(i)},
                      {"lineItemType", "TASK"},
                      {"status", i % 3 == 0 ? "IN_PROGRESS" : "NOT_STARTED"},
                      {"timeStart", localMidnight(start).toIso8601Utc()},
                      {"timeEnd", localMidnight(end).toIso8601Utc()},
                      {"dependencyLineItems", Json::array()}});
  }
  for (int d = 0; d < kDependencies; ++d) {
    issues[next() % kIssues]["dependencyLineItems"].push_back({{"id", "i" + std::to_string(next() % kIssues)}});
  }
  return issues;
}

cadix::SharedIssueList ganttBenchIssues(const Json& wire) {
  auto issues = std::make_shared<cadix::IssueList>();
  for (const Json& each : wire) issues->push_back(std::make_shared<LineItem>(LineItem::fromJson(each)));
  return issues;
}

void ganttBenchPointer(Gtk::Widget& widget, GdkEventType type, double x, double y, guint button = 1) {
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
    event->button.button = button;
  }
  gdk_event_set_device(event, pointer);
  gtk_widget_event(widget.gobj(), event);
  gdk_event_free(event);
}

struct ShownGantt : bench::PaintedWindow {
  platform::ProviderContainer container;
  Gtk::ScrolledWindow outer;
  cadix::GanttTimelineView* timeline = nullptr;

  ShownGantt() : PaintedWindow(1280, 800) {
    timeline = Gtk::make_managed<cadix::GanttTimelineView>(container, "p1", ganttBenchIssues(ganttBenchWire()));
    outer.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    outer.add(*timeline);
    window.add(outer);
    window.show_all();
    for (int i = 0; i < 4; ++i) frame();
  }
  // A point on the middle of the first row's bar.
  [[nodiscard]] Gdk::Rectangle firstBar() const {
    return *timeline->hitRect("gantt-bar-" + timeline->layout().outline.rows.front()->id.value_or(""));
  }
};

void BM_GanttStillFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownGantt shown;
  for (auto _ : state) shown.frame();
}
BENCHMARK(BM_GanttStillFrame)->Unit(benchmark::kMillisecond);

void BM_GanttScrollStep(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownGantt shown;
  const Glib::RefPtr<Gtk::Adjustment> scroll = shown.outer.get_vadjustment();
  double step = 90;
  for (auto _ : state) {
    if (scroll->get_value() + step > scroll->get_upper() - scroll->get_page_size() || scroll->get_value() + step < 0) {
      step = -step;
    }
    scroll->set_value(scroll->get_value() + step);
    shown.frame();
  }
}
BENCHMARK(BM_GanttScrollStep)->Unit(benchmark::kMillisecond);

void BM_GanttBarDragStep(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownGantt shown;
  const Gdk::Rectangle bar = shown.firstBar();
  const double x = bar.get_x() + bar.get_width() / 2.0;
  const double y = bar.get_y() + bar.get_height() / 2.0;
  ganttBenchPointer(shown.timeline->chart(), GDK_BUTTON_PRESS, x, y);
  double dx = 0;
  for (auto _ : state) {
    dx = dx > 200 ? 0 : dx + 7;
    ganttBenchPointer(shown.timeline->chart(), GDK_MOTION_NOTIFY, x + dx, y);
    shown.frame();
  }
  // Back where it started, so nothing is saved.
  ganttBenchPointer(shown.timeline->chart(), GDK_BUTTON_RELEASE, x, y);
}
BENCHMARK(BM_GanttBarDragStep)->Unit(benchmark::kMillisecond);

void BM_GanttLinkDragStep(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownGantt shown;
  const Gdk::Rectangle bar = shown.firstBar();
  ganttBenchPointer(shown.timeline->chart(), GDK_MOTION_NOTIFY, bar.get_x() + bar.get_width() / 2.0, bar.get_y() + 4);
  const std::string source = shown.timeline->layout().outline.rows.front()->id.value_or("");
  const Gdk::Rectangle handle = *shown.timeline->hitRect("gantt-link-handle-" + source);
  const double x = handle.get_x() + 8;
  const double y = handle.get_y() + 8;
  ganttBenchPointer(shown.timeline->chart(), GDK_BUTTON_PRESS, x, y);
  double dy = 0;
  for (auto _ : state) {
    dy = dy > 500 ? 0 : dy + 19;
    ganttBenchPointer(shown.timeline->chart(), GDK_MOTION_NOTIFY, x + dy / 2, y + dy);
    shown.frame();
  }
  // Released on its own row: nothing is linked.
  ganttBenchPointer(shown.timeline->chart(), GDK_BUTTON_RELEASE, x, y);
}
BENCHMARK(BM_GanttLinkDragStep)->Unit(benchmark::kMillisecond);

void BM_GanttReplyBareParse(benchmark::State& state) {
  const std::string text = ganttBenchWire().dump();
  for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
}
BENCHMARK(BM_GanttReplyBareParse)->Unit(benchmark::kMillisecond);

void BM_GanttReplyDecode(benchmark::State& state) {
  const std::string text = ganttBenchWire().dump();
  for (auto _ : state) benchmark::DoNotOptimize(ganttBenchIssues(Json::parse(text)));
}
BENCHMARK(BM_GanttReplyDecode)->Unit(benchmark::kMillisecond);

}  // namespace
