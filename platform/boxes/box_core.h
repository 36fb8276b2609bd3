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
  std::shared_ptr<WorkerQueue> io;
  std::weak_ptr<BoxStore::Registry> registry;
  std::set<std::string> keys;  // std::string orders by unsigned bytes, as SQLite orders blobs
  bool open = true;
};

}  // namespace tessarel::platform
