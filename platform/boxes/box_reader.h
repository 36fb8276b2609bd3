#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "platform/boxes/box.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tessarel::platform {

// A second connection to a box's database, that only reads: served on the main loop without a hand-off to the
// store's queue. The database is in WAL mode, so it reads what the writer has committed without waiting for it.
// It never waits: a read that would (the database busy) or that would copy a large value says so, and the caller
// sends it to the queue instead. Opened on the queue right after the writer; used on the main loop only after that.
class BoxReader {
 public:
  // The answer to a read this reader did not serve.
  struct Deferred {};
  using Answer = std::variant<std::optional<Box::Bytes>, Deferred>;

  BoxReader() = default;
  BoxReader(const BoxReader&) = delete;
  BoxReader& operator=(const BoxReader&) = delete;
  ~BoxReader();

  // False when the database cannot be opened for reading; every read is deferred then.
  bool open(const std::filesystem::path& directory, const std::string& name);
  // The value of `key`, none when absent, or Deferred for a value over `maxSize` bytes or a busy database.
  [[nodiscard]] Answer get(const std::string& key, std::size_t maxSize);
  void close();

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
};

}  // namespace tessarel::platform
