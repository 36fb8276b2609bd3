#pragma once

// The bare baseline of a view's first show: a window holding one label, shown and painted as the views are.

#include <benchmark/benchmark.h>
#include <gtkmm/label.h>

#include "bench/support/painted_window.h"

namespace tessarel::bench {

inline void measureBareFirstShow(benchmark::State& state, int width, int height, const char* text) {
  if (!gtkReady()) return state.SkipWithError("no display");
  for (auto _ : state) {
    PaintedWindow shown(width, height);
    Gtk::Label label(text);
    shown.window.add(label);
    shown.window.show_all();
    shown.frame();
    state.PauseTiming();
    shown.window.remove();
    state.ResumeTiming();
  }
}

}  // namespace tessarel::bench
