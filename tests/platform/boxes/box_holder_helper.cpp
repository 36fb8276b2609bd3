// Opens the box DIRECTORY/NAME, prints "open" (or the error), and holds it until its standard input closes.

#include <glib.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "platform/boxes/box_store.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  tessarel::platform::BoxStore store(argv[1]);
  tessarel::platform::Future<tessarel::platform::Box> opening = store.openBox(argv[2]);
  while (!opening.isReady()) g_main_context_iteration(nullptr, TRUE);
  try {
    (void)opening.get();
    std::printf("open\n");
  } catch (const std::exception& error) {
    std::printf("error: %s\n", error.what());
  }
  std::fflush(stdout);
  char buffer[64];
  while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
  }
  return 0;
}
