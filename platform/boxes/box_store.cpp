/*
 * Opens boxes by name and remembers each opening as a future in the registry, so callers asking
 * for the same name share one box. The SQLite work runs on the registry's queue, and the box is
 * built once its keys arrive.
 */
#include "platform/boxes/box_store.h"

#include <stdexcept>

#include "platform/boxes/box_core.h"

namespace tessarel::platform {
namespace {

constexpr std::size_t kMaxBoxNameLength = 128;

Future<Box> openIn(std::shared_ptr<BoxStore::Registry> registry, std::string name) {
  auto core = std::make_shared<Box::Core>();
  core->name = name;
  core->io = registry->io;
  // Held weakly, because the registry's futures hold the boxes and a strong pointer back would
  // keep both alive forever.
  core->registry = registry;
  Future<std::vector<std::string>> opening =
      core->io->run([connection = core->connection, reader = core->reader, directory = registry->directory, name] {
        // The writer goes first: it creates the file and table that the reader needs. A reader
        // that fails to open is no error, as its reads then go to the queue.
        std::vector<std::string> keys = connection->open(directory, name);
        (void)reader->open(directory, name);
        return keys;
      });
  std::vector<std::string> keys = co_await opening;
  core->keys.insert(keys.begin(), keys.end());
  co_return Box(core);
}

}  // namespace

BoxStore::BoxStore(std::filesystem::path directory) : registry_(std::make_shared<Registry>()) {
  registry_->directory = std::move(directory);
}

BoxStore::~BoxStore() = default;

const std::filesystem::path& BoxStore::directory() const { return registry_->directory; }

// Dots and slashes are refused, so a name such as "../x" cannot lead out of the directory.
bool BoxStore::isValidBoxName(std::string_view name) {
  if (name.empty() || name.size() > kMaxBoxNameLength) return false;
  for (char c : name) {
    const bool allowed =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

Future<Box> BoxStore::openBox(std::string name) {
  // The name becomes a file name, so it is held to a safe set; keys never touch the file system.
  if (!isValidBoxName(name)) {
    return Future<Box>::failed(std::make_exception_ptr(std::invalid_argument("Invalid box name \"" + name + "\"")));
  }
  auto found = registry_->boxes.find(name);
  // A failed open is forgotten so that the next one tries again.
  if (found != registry_->boxes.end() && !found->second.hasError()) return found->second;
  // An opening still under way has no error yet, so a second call before it ends gets the same
  // future.
  Future<Box> opening = openIn(registry_, name);
  registry_->boxes.insert_or_assign(std::move(name), opening);
  return opening;
}

}  // namespace tessarel::platform
