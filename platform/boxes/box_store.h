#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/async/future.h"
#include "platform/boxes/box.h"

namespace tessarel::platform {

// The boxes of one directory: box NAME is the SQLite file "NAME.sqlite" beside the lock file "NAME.lock", which is
// held with an exclusive flock while the box is open, so that a second process cannot open it. SQLite work runs on
// one background queue per store (the values may be large files), never on the main loop. Main loop only.
class BoxStore {
 public:
  explicit BoxStore(std::filesystem::path directory);
  BoxStore(const BoxStore&) = delete;
  BoxStore& operator=(const BoxStore&) = delete;
  ~BoxStore();

  [[nodiscard]] const std::filesystem::path& directory() const;

  // Opens the box, creating the directory and the box when missing; opening an open box gives the same box.
  // Fails with std::invalid_argument for a name outside [A-Za-z0-9_-]{1,128}, BoxLockedError when another process
  // holds the box, BoxError for other failures. A box stays open until closed or until the store goes.
  [[nodiscard]] Future<Box> openBox(std::string name);

  [[nodiscard]] static bool isValidBoxName(std::string_view name);

  struct Registry;

 private:
  std::shared_ptr<Registry> registry_;
};

}  // namespace tessarel::platform
