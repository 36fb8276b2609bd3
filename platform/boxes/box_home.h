#pragma once

#include <filesystem>

#include "platform/boxes/box_store.h"

namespace tessarel::platform {

// The application's key-value store: the boxes of the one home directory that start-up chooses. Main loop only.
class BoxHome {
 public:
  // The directory of the store under a fallback parent ("$HOME/.cache/tessarel/" + kDirectoryName).
  static constexpr const char* kDirectoryName = "boxes";

  // Makes `directory` the home for the rest of the process; a second call is a logic error.
  static void init(std::filesystem::path directory);
  [[nodiscard]] static bool isInitialized();
  // Forgets the home so that a later start-up in the same process sets its own; nothing may hold the old store.
  static void forget();
  // The home's store; std::logic_error before init.
  [[nodiscard]] static BoxStore& store();
};

}  // namespace tessarel::platform
