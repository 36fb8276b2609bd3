#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/future.h"

namespace tessarel::platform {

// A box could not be opened, read or written, or was used after close().
class BoxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Another process (or another BoxStore of this process) holds the box's lock file.
class BoxLockedError : public BoxError {
 public:
  using BoxError::BoxError;
};

// An open box of a BoxStore: byte values under text keys, kept in one SQLite file. Values are read from disk only
// when asked for; the keys are held in memory. Writes run in order on the store's background queue. A read of a
// small value while no write is on its way is served at once on the main loop, from a second connection that only
// reads (its future is complete when get() returns); any other read queues behind the writes. keys(), length() and
// containsKey() show the writes that have completed. Copies are handles to the same box. Main loop only.
class Box {
 public:
  using Bytes = std::vector<std::uint8_t>;

  [[nodiscard]] const std::string& name() const;
  [[nodiscard]] bool isOpen() const;

  [[nodiscard]] bool containsKey(const std::string& key) const;
  // Ascending, comparing the keys' bytes as unsigned values.
  [[nodiscard]] std::vector<std::string> keys() const;
  [[nodiscard]] std::size_t length() const;

  // None when the key is absent. Sees every write called before it, completed or not.
  [[nodiscard]] Future<std::optional<Bytes>> get(std::string key) const;
  // Every key with its value, keys ascending, in one read: for loading a whole small box at start-up.
  [[nodiscard]] Future<std::vector<std::pair<std::string, Bytes>>> entries() const;
  [[nodiscard]] Future<void> put(std::string key, Bytes value);
  [[nodiscard]] Future<void> remove(std::string key);
  [[nodiscard]] Future<void> clear();
  // Closes the database and releases the lock after the queued work; later calls fail with BoxError.
  [[nodiscard]] Future<void> close();

  struct Core;
  explicit Box(std::shared_ptr<Core> core) : core_(std::move(core)) {}

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace tessarel::platform
