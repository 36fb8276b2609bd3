#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kFileCacheLockedLog =
    "File cache is locked by another running instance; continuing with the file cache disabled";

// The process-wide on-disk cache of object-storage bytes, keyed by object key, capped at kMaxBytes. Stored-file
// records read it before downloading and fill it after. All state is class-level. Disabled until init has opened
// both boxes, and for the whole run when another running instance holds them. Main loop only; get and put are
// not serialised and may interleave at their waits on the box store.
class FileCacheService {
 public:
  using Bytes = std::vector<std::uint8_t>;

  static constexpr const char* kBytesBox = "s3_file_cache";
  static constexpr const char* kSizeBox = "s3_file_cache_meta";
  static constexpr std::int64_t kMaxBytes = 524288000;

  // Opens the boxes in `directory` unless another process holds their lock files (then logs a warning and stays
  // disabled). Errors of opening the boxes reach the caller.
  [[nodiscard]] static platform::Future<void> init(std::filesystem::path directory);
  // None when disabled, absent or unreadable; never fails.
  [[nodiscard]] static platform::Future<std::optional<Bytes>> get(std::string key);
  // Evicts entries in ascending key order until the bytes fit, then stores them; a single entry above the cap
  // empties the cache and is stored anyway. Does nothing when disabled; never fails.
  [[nodiscard]] static platform::Future<void> put(std::string key, Bytes bytes);

  [[nodiscard]] static std::size_t count();
  [[nodiscard]] static bool isEnabled();
  [[nodiscard]] static std::int64_t totalBytes();

  // True when another process holds "<directory>/<boxName>.lock". A lock file that cannot be opened counts as not
  // held. Blocking file work: runs on a worker in init.
  [[nodiscard]] static bool isBoxLockHeld(const std::string& directory, const std::string& boxName);

  // Closes the boxes and returns to disabled, releasing the lock files: for shutdown and tests.
  [[nodiscard]] static platform::Future<void> close();
};

}  // namespace tessarel
