#pragma once

// The shared state behind Box and BoxStore handles; only the box store's own files include this.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/async/worker.h"
#include "platform/boxes/box.h"
#include "platform/boxes/box_connection.h"
#include "platform/boxes/box_reader.h"
#include "platform/boxes/box_store.h"

namespace tessarel::platform {

struct BoxStore::Registry {
  std::filesystem::path directory;
  // One ordered queue for every box of the store, so that a reopen runs after the close before it.
  std::shared_ptr<WorkerQueue> io = std::make_shared<WorkerQueue>();
  std::map<std::string, Future<Box>> boxes;
};

struct Box::Core {
  std::string name;
  // Touched only by jobs on `io`.
  std::shared_ptr<BoxConnection> connection = std::make_shared<BoxConnection>();
  // Opened by the job that opens `connection`, then used on the main loop only.
  std::shared_ptr<BoxReader> reader = std::make_shared<BoxReader>();
  std::shared_ptr<WorkerQueue> io;
  std::weak_ptr<BoxStore::Registry> registry;
  std::set<std::string> keys;  // std::string orders by unsigned bytes, as SQLite orders blobs
  // Writes handed to `io` that the main loop has not seen complete; while there are any, reads queue behind them.
  int pendingWrites = 0;
  bool open = true;
};

}  // namespace tessarel::platform
