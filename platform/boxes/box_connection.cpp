/*
 * Keeps one box in an SQLite table of blob keys and values, guarded by a lock file. open() takes
 * the lock first, then opens the database and prepares the three statements that get(), put() and
 * remove() reuse; a failure part-way closes whatever was already open. Each reuse binds, steps,
 * resets and clears, so a statement is ready for the next call. Errors leave through fail() as
 * BoxError, except a lock held elsewhere, which open() reports as BoxLockedError.
 */
#include "platform/boxes/box_connection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace tessarel::platform {
namespace {

const char* bytesOrEmpty(const void* data) { return data ? static_cast<const char*>(data) : ""; }

// SQLITE_STATIC makes SQLite keep the pointer instead of a copy, so the caller's bytes must
// outlive the step and the bindings are cleared before they go.
void bindBytes(sqlite3_stmt* statement, int index, const void* data, std::size_t size) {
  // A null pointer would bind SQL NULL; an empty key or value is a zero-length blob.
  sqlite3_bind_blob64(statement, index, bytesOrEmpty(data), size, SQLITE_STATIC);
}

}  // namespace

BoxConnection::~BoxConnection() { close(); }

std::vector<std::string> BoxConnection::open(const std::filesystem::path& directory, const std::string& name) {
  name_ = name;
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) throw BoxError("Cannot create the box directory " + directory.string() + ": " + error.message());

  const std::filesystem::path lock_path = directory / (name + ".lock");
  // O_CLOEXEC keeps the descriptor out of programs this process executes; an inherited copy would
  // hold the flock after close().
  lockFd_ = ::open(lock_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) fail(std::string("cannot open its lock file: ") + std::strerror(errno));
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK rather than block the store's queue.
  if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close() makes calls that may overwrite errno.
    const int lock_errno = errno;
    close();
    if (lock_errno == EWOULDBLOCK) throw BoxLockedError("Box \"" + name + "\" is already open in another process");
    throw BoxError("Box \"" + name + "\": cannot lock it: " + std::strerror(lock_errno));
  }

  const std::filesystem::path db_path = directory / (name + ".sqlite");
  if (sqlite3_open_v2(db_path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and the message belongs to it,
    // so the text is copied before close() frees it.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    close();
    throw BoxError("Box \"" + name + "\": cannot open its database: " + message);
  }
  try {
    // WAL lets the box's second, reading connection work while this one writes. With
    // synchronous=NORMAL a power loss may undo the latest commits but does not corrupt the
    // database.
    execute("PRAGMA journal_mode=WAL");
    execute("PRAGMA synchronous=NORMAL");
    execute("CREATE TABLE IF NOT EXISTS entries (key BLOB NOT NULL UNIQUE, value BLOB NOT NULL)");
    get_ = prepare("SELECT value FROM entries WHERE key = ?1");
    put_ = prepare(
        "INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    remove_ = prepare("DELETE FROM entries WHERE key = ?1");

    // Blobs compare with memcmp, which is the unsigned byte order of the keys.
    sqlite3_stmt* list = prepare("SELECT key FROM entries ORDER BY key");
    std::vector<std::string> keys;
    int step;
    while ((step = sqlite3_step(list)) == SQLITE_ROW) {
      keys.emplace_back(bytesOrEmpty(sqlite3_column_blob(list, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(list, 0)));
    }
    // Finalized before the check, since sqlite3_close refuses a connection that still has
    // statements and fail() leads to close() below.
    sqlite3_finalize(list);
    if (step != SQLITE_DONE) fail("cannot list its keys");
    return keys;
  } catch (...) {
    close();
    throw;
  }
}

std::optional<Box::Bytes> BoxConnection::get(const std::string& key) {
  if (!db_) fail("it is closed");
  bindBytes(get_, 1, key.data(), key.size());
  const int step = sqlite3_step(get_);
  std::optional<Box::Bytes> value;
  if (step == SQLITE_ROW) {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(get_, 0));
    // A stored empty value gives a null pointer and 0 bytes, hence an empty vector; an absent key
    // leaves the optional without a value.
    value.emplace(data, data + sqlite3_column_bytes(get_, 0));
  }
  // Resetting invalidates the column pointer, so it comes after the copy; it also ends the read.
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  if (step != SQLITE_ROW && step != SQLITE_DONE) fail("cannot read a value");
  return value;
}

std::vector<std::pair<std::string, Box::Bytes>> BoxConnection::entries() {
  if (!db_) fail("it is closed");
  sqlite3_stmt* all = prepare("SELECT key, value FROM entries ORDER BY key");
  std::vector<std::pair<std::string, Box::Bytes>> rows;
  int step;
  while ((step = sqlite3_step(all)) == SQLITE_ROW) {
    const auto* value = static_cast<const std::uint8_t*>(sqlite3_column_blob(all, 1));
    rows.emplace_back(
        std::string(bytesOrEmpty(sqlite3_column_blob(all, 0)), static_cast<std::size_t>(sqlite3_column_bytes(all, 0))),
        Box::Bytes(value, value + sqlite3_column_bytes(all, 1)));
  }
  sqlite3_finalize(all);
  if (step != SQLITE_DONE) fail("cannot read its entries");
  return rows;
}

void BoxConnection::put(const std::string& key, const Box::Bytes& value) {
  if (!db_) fail("it is closed");
  bindBytes(put_, 1, key.data(), key.size());
  bindBytes(put_, 2, value.data(), value.size());
  runStep(put_, "cannot write a value");
}

void BoxConnection::remove(const std::string& key) {
  if (!db_) fail("it is closed");
  bindBytes(remove_, 1, key.data(), key.size());
  runStep(remove_, "cannot remove a value");
}

void BoxConnection::clear() {
  if (!db_) fail("it is closed");
  execute("DELETE FROM entries");
}

void BoxConnection::close() {
  // Statements go before the connection and the lock goes last. Finalizing null does nothing and
  // each member is nulled, so a repeated close(), as from the destructor after an explicit one,
  // has no effect.
  for (sqlite3_stmt** statement : {&get_, &put_, &remove_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  // Closing the descriptor releases the flock.
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

void BoxConnection::fail(const std::string& what) const {
  std::string message = "Box \"" + name_ + "\": " + what;
  // SQLite's text is added only if its last call failed: a closed box named notes yields just: Box
  // "notes": it is closed.
  if (db_ && sqlite3_errcode(db_) != SQLITE_OK) message += std::string(" (") + sqlite3_errmsg(db_) + ")";
  throw BoxError(message);
}

void BoxConnection::execute(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(std::string("cannot run ") + sql);
}

sqlite3_stmt* BoxConnection::prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) fail(std::string("cannot prepare ") + sql);
  return statement;
}

void BoxConnection::runStep(sqlite3_stmt* statement, const std::string& what) {
  const int step = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  // Deleting an absent key also ends in SQLITE_DONE, so it counts as success.
  if (step != SQLITE_DONE) fail(what);
}

}  // namespace tessarel::platform
