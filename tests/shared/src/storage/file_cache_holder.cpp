// A second running instance of the application's file cache: opens the cache in DIRECTORY, prints
// "enabled" or "disabled", and holds it until its standard input closes.

#include <glib.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "shared/src/storage/file_cache_service.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  tessarel::platform::Future<void> opening = tessarel::FileCacheService::init(argv[1]);
  while (!opening.isReady()) g_main_context_iteration(nullptr, TRUE);
  try {
    opening.get();
    std::printf("%s\n", tessarel::FileCacheService::isEnabled() ? "enabled" : "disabled");
  } catch (const std::exception& error) {
    std::printf("error: %s\n", error.what());
  }
  std::fflush(stdout);
  char buffer[64];
  while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
  }
  return 0;
}
