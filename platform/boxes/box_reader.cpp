/*
 * Answers small reads from a prepared statement on its own connection, and returns Deferred
 * whenever it cannot settle one, including before open() succeeds and after close().
 */
#include "platform/boxes/box_reader.h"

#include <sqlite3.h>

namespace tessarel::platform {

BoxReader::~BoxReader() { close(); }

bool BoxReader::open(const std::filesystem::path& directory, const std::string& name) {
  const std::filesystem::path path = directory / (name + ".sqlite");
  // Without SQLITE_OPEN_CREATE a missing file is an error, and preparing needs the entries table,
  // so the writer must have opened the box first.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(
          db_, "SELECT length(value), CASE WHEN length(value) <= ?2 THEN value END FROM entries WHERE key = ?1", -1,
          &get_, nullptr) != SQLITE_OK) {
    close();
    return false;
  }
  return true;
}

BoxReader::Answer BoxReader::get(const std::string& key, std::size_t maxSize) {
  if (!get_) return Deferred{};
  // A null pointer would bind SQL NULL; an empty key is a zero-length blob.
  sqlite3_bind_blob64(get_, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC);
  sqlite3_bind_int64(get_, 2, static_cast<sqlite3_int64>(maxSize));
  Answer answer = std::optional<Box::Bytes>();
  const int step = sqlite3_step(get_);
  // With maxSize 65536, a value of 70000 bytes comes back as its length and NULL, fails this test
  // and is deferred without its bytes being copied. An absent key steps straight to SQLITE_DONE
  // and keeps the empty optional.
  if (step == SQLITE_ROW && static_cast<std::size_t>(sqlite3_column_int64(get_, 0)) <= maxSize) {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(get_, 1));
    answer = std::optional<Box::Bytes>(Box::Bytes(data, data + sqlite3_column_bytes(get_, 1)));
  } else if (step != SQLITE_DONE) {
    answer = Deferred{};  // too large, busy or failed: the queue's read decides
  }
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return answer;
}

void BoxReader::close() {
  sqlite3_finalize(get_);
  get_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

}  // namespace tessarel::platform
