// tessarel-dev-backend: the application's whole backend on 127.0.0.1 from the seed, for running the application on
// one machine (scripts/run) and for tests. Once it listens it prints one JSON line (DevBackend::readyLine) on
// stdout; it runs until SIGINT or SIGTERM.

#include <glib-unix.h>
#include <glib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/dev_backend/dev_backend.h"
#include "tools/dev_backend/generated_line_items.h"

#ifndef TESSAREL_DEV_BACKEND_SEED
// Used when the build does not set the path; being relative, it is then looked up from the working
// directory.
#define TESSAREL_DEV_BACKEND_SEED "seed"
#endif

namespace {

constexpr const char* kUsage =
    "usage: tessarel-dev-backend [--seed DIR] [--rest-port N] [--identity-port N] [--storage-port N]\n"
    "                            [--redirect-port N]\n"
    "Ports default to free ones; the seed defaults to the source tree's tools/dev_backend/seed.\n"
    "TESSAREL_DEV_LARGE_PROJECT=N adds the project \"prj-large\" of N issues.\n";

bool readPort(const char* text, unsigned& port) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  // The whole text must be a number: an empty text stops at its start, "80a" stops at the 'a', and
  // "70000" is above the highest port. 0 passes and means a free port. On failure `port` is
  // unchanged.
  if (end == text || *end != '\0' || value > 65535) return false;
  port = static_cast<unsigned>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  tessarel::devbackend::DevBackendOptions options{.seedDir = TESSAREL_DEV_BACKEND_SEED,
                                                  .largeProjectIssues = tessarel::devbackend::largeProjectIssueCount()};
  unsigned redirectPort = options.redirectPort;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    // Every option takes a value, so a last argument standing alone, "--help" included, ends at
    // the usage text.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    bool understood = value != nullptr;
    if (understood && option == "--seed") {
      options.seedDir = value;
    } else if (understood && option == "--rest-port") {
      understood = readPort(value, options.restPort);
    } else if (understood && option == "--identity-port") {
      understood = readPort(value, options.identityPort);
    } else if (understood && option == "--storage-port") {
      understood = readPort(value, options.storagePort);
    } else if (understood && option == "--redirect-port") {
      // 0 is refused here, as this port is written into the deployment as it is and no free one is
      // chosen for it.
      understood = readPort(value, redirectPort) && redirectPort > 0;
    } else {
      understood = false;
    }
    if (!understood) {
      std::fputs(kUsage, stderr);
      return option == "--help" ? 0 : 2;
    }
    ++i;
  }
  // The cast loses nothing, since readPort lets through at most 65535.
  options.redirectPort = static_cast<std::uint16_t>(redirectPort);

  try {
    tessarel::devbackend::DevBackend backend(options);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    // The plus sign turns the lambda into the plain function pointer that GLib's C interface
    // takes, which works only while it captures nothing; the loop therefore comes in as `data`.
    const auto quit = +[](gpointer data) -> gboolean {
      g_main_loop_quit(static_cast<GMainLoop*>(data));
      return G_SOURCE_REMOVE;
    };
    // GLib runs the callback from the main loop and not inside the signal handler itself, so it
    // may call g_main_loop_quit.
    g_unix_signal_add(SIGINT, quit, loop);
    g_unix_signal_add(SIGTERM, quit, loop);
    std::printf("%s\n", backend.readyLine().dump().c_str());
    // Output to a pipe is buffered in blocks, so without the flush a script waiting for this line
    // would not get it while the loop runs.
    std::fflush(stdout);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tessarel-dev-backend: %s\n", error.what());
    return 1;
  }
  return 0;
}
