#include "platform/boxes/box.h"

#include "platform/boxes/box_core.h"

namespace tessarel::platform {
namespace {

enum class KeyChange { insert, erase, clear };

// Values up to this size are read on the main loop: a few pages of an open database, which costs microseconds.
constexpr std::size_t kLoopReadLimit = 64 * 1024;

// The in-memory keys follow a write once it has reached the database, in the order the writes were made.
Future<void> commitKeys(std::shared_ptr<Box::Core> core, Future<void> writing, KeyChange change, std::string key) {
  ++core->pendingWrites;
  try {
    co_await writing;
  } catch (...) {
    --core->pendingWrites;
    throw;
  }
  --core->pendingWrites;
  switch (change) {
    case KeyChange::insert:
      core->keys.insert(std::move(key));
      break;
    case KeyChange::erase:
      core->keys.erase(key);
      break;
    case KeyChange::clear:
      core->keys.clear();
      break;
  }
}

template <class T>
Future<T> closedBox(const Box::Core& core) {
  return Future<T>::failed(std::make_exception_ptr(BoxError("Box \"" + core.name + "\" is closed")));
}

}  // namespace

const std::string& Box::name() const { return core_->name; }

bool Box::isOpen() const { return core_->open; }

bool Box::containsKey(const std::string& key) const { return core_->keys.contains(key); }

std::vector<std::string> Box::keys() const { return {core_->keys.begin(), core_->keys.end()}; }

std::size_t Box::length() const { return core_->keys.size(); }

Future<std::optional<Box::Bytes>> Box::get(std::string key) const {
  if (!core_->open) return closedBox<std::optional<Bytes>>(*core_);
  // With no write still on the queue, the database holds every write made before this call: read it here, at once.
  if (core_->pendingWrites == 0) {
    BoxReader::Answer answer = core_->reader->get(key, kLoopReadLimit);
    if (auto* value = std::get_if<std::optional<Bytes>>(&answer)) {
      return Future<std::optional<Bytes>>::ready(std::move(*value));
    }
  }
  return core_->io->run([connection = core_->connection, key = std::move(key)] { return connection->get(key); });
}

Future<std::vector<std::pair<std::string, Box::Bytes>>> Box::entries() const {
  using Entries = std::vector<std::pair<std::string, Bytes>>;
  if (!core_->open) return closedBox<Entries>(*core_);
  return core_->io->run([connection = core_->connection] { return connection->entries(); });
}

Future<void> Box::put(std::string key, Bytes value) {
  if (!core_->open) return closedBox<void>(*core_);
  Future<void> writing =
      core_->io->run([connection = core_->connection, key, value = std::move(value)] { connection->put(key, value); });
  return commitKeys(core_, std::move(writing), KeyChange::insert, std::move(key));
}

Future<void> Box::remove(std::string key) {
  if (!core_->open) return closedBox<void>(*core_);
  Future<void> writing = core_->io->run([connection = core_->connection, key] { connection->remove(key); });
  return commitKeys(core_, std::move(writing), KeyChange::erase, std::move(key));
}

Future<void> Box::clear() {
  if (!core_->open) return closedBox<void>(*core_);
  Future<void> writing = core_->io->run([connection = core_->connection] { connection->clear(); });
  return commitKeys(core_, std::move(writing), KeyChange::clear, std::string());
}

Future<void> Box::close() {
  if (!core_->open) return Future<void>::ready();
  core_->open = false;
  core_->reader->close();
  // Only one box of a name is open in a store at a time, so the entry is this box.
  if (auto registry = core_->registry.lock()) registry->boxes.erase(core_->name);
  return core_->io->run([connection = core_->connection] { connection->close(); });
}

}  // namespace tessarel::platform
