#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/boxes/box.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tessarel::platform {

// One box's SQLite database and lock file. Used by one thread at a time (the store's queue); closes itself when the
// last job holding it goes, on whichever thread that is.
class BoxConnection {
 public:
  BoxConnection() = default;
  BoxConnection(const BoxConnection&) = delete;
  BoxConnection& operator=(const BoxConnection&) = delete;
  ~BoxConnection();

  // Takes the lock, opens the database and answers the keys in ascending order.
  std::vector<std::string> open(const std::filesystem::path& directory, const std::string& name);
  std::optional<Box::Bytes> get(const std::string& key);
  std::vector<std::pair<std::string, Box::Bytes>> entries();
  void put(const std::string& key, const Box::Bytes& value);
  void remove(const std::string& key);
  void clear();
  void close();

 private:
  [[noreturn]] void fail(const std::string& what) const;
  void execute(const char* sql);
  sqlite3_stmt* prepare(const char* sql);
  void runStep(sqlite3_stmt* statement, const std::string& what);

  std::string name_;
  int lockFd_ = -1;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
};

}  // namespace tessarel::platform
