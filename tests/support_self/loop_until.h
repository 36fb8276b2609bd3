#pragma once

#include <glib.h>

#include <chrono>
#include <functional>

namespace tessarel::test {

// Iterates the default main context until `done()` holds or `timeout` of real time has passed; returns
// whether it holds. A short tick wakes the loop for conditions no source reports (what another X
// connection sees).
inline bool loopUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  bool timedOut = false;
  const guint timer = g_timeout_add(
      static_cast<guint>(timeout.count()),
      +[](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &timedOut);
  const guint tick = g_timeout_add(
      10, +[](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool result = done();
  while (!result && !timedOut) {
    g_main_context_iteration(nullptr, TRUE);
    result = done();
  }
  g_source_remove(tick);
  if (!timedOut) g_source_remove(timer);
  return result;
}

}  // namespace tessarel::test
