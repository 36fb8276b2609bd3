// Writes preferences in a loop until killed: "payload" then "counter". Prints "writing N" before the writes of N
// and "written N" once both completed. Continues from the counter already stored.

#include <glib.h>

#include <cstdio>
#include <string>

#include "platform/prefs/preferences.h"

namespace {

using tessarel::platform::Future;
using tessarel::platform::Preferences;

std::string payloadFor(std::int64_t counter) { return std::to_string(counter) + ":" + std::string(2'000'000, 'x'); }

Future<void> writeForever() {
  Preferences preferences = co_await Preferences::open();
  std::int64_t counter = preferences.getInt("counter").value_or(0);
  for (;;) {
    ++counter;
    std::printf("writing %lld\n", static_cast<long long>(counter));
    std::fflush(stdout);
    co_await preferences.setString("payload", payloadFor(counter));
    co_await preferences.setInt("counter", counter);
    std::printf("written %lld\n", static_cast<long long>(counter));
    std::fflush(stdout);
  }
}

}  // namespace

int main() {
  Future<void> done = writeForever();
  while (!done.isReady()) g_main_context_iteration(nullptr, TRUE);
  try {
    done.get();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "writer failed: %s\n", error.what());
  }
  return 1;
}
