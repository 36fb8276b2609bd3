/*
 * Forwards uploads, downloads and URL signing to the storage that is installed for the whole
 * process. Each operation first takes its own shared reference to that storage, then picks the
 * bucket and awaits the client's future. install() must therefore run before the first operation,
 * which otherwise fails with StateError.
 */
#include "shared/src/storage/object_storage.h"

#include "platform/state/state_error.h"

namespace tessarel {
namespace {

using platform::Future;

// A function-local static is built on first use, so the slot is ready even when install() runs
// during static initialisation elsewhere. It starts null, which requireStorage() turns into an
// error.
std::shared_ptr<const ObjectStorage>& installed() {
  static std::shared_ptr<const ObjectStorage> storage;
  return storage;
}

// Taken at the call, so that a call under way keeps the storage it started with.
std::shared_ptr<const ObjectStorage> requireStorage() {
  std::shared_ptr<const ObjectStorage> storage = installed();
  if (!storage) throw platform::StateError("Object storage is not configured");
  return storage;
}

}  // namespace

// The replaced storage is released here and destroyed at once unless another holder, such as a
// call under way, still refers to it.
void ObjectStorage::install(std::shared_ptr<const ObjectStorage> storage) { installed() = std::move(storage); }

std::string ObjectStorage::bucket() { return requireStorage()->defaultBucket(); }

Future<void> ObjectStorage::uploadData(std::string key, platform::Bytes bytes,
                                       platform::CancellationToken cancellation) {
  std::shared_ptr<const ObjectStorage> storage = requireStorage();
  // `storage` is a local of the coroutine and so lives across the await: the object that handed
  // out the client stays alive until the upload ends.
  Future<void> putting =
      storage->client().putObject(storage->defaultBucket(), std::move(key), std::move(bytes), {}, cancellation);
  co_await putting;
}

Future<void> ObjectStorage::uploadFile(std::string key, std::filesystem::path file,
                                       platform::CancellationToken cancellation) {
  std::shared_ptr<const ObjectStorage> storage = requireStorage();
  Future<void> putting =
      storage->client().putFile(storage->defaultBucket(), std::move(key), std::move(file), {}, cancellation);
  co_await putting;
}

Future<std::string> ObjectStorage::presignGetUrl(std::string key, std::chrono::seconds expires) {
  std::shared_ptr<const ObjectStorage> storage = requireStorage();
  Future<std::string> signing = storage->client().presignGetUrl(storage->defaultBucket(), std::move(key), expires);
  std::string url = co_await signing;
  co_return url;
}

Future<platform::Bytes> ObjectStorage::downloadData(std::string key, std::optional<StorageBucket> bucket,
                                                    platform::CancellationToken cancellation) {
  std::shared_ptr<const ObjectStorage> storage = requireStorage();
  // A named bucket brings its region along, the default one passes none: {"archive", "eu-west-1"}
  // reads from "archive" in "eu-west-1".
  Future<platform::Bytes> getting =
      bucket ? storage->client().getObject(bucket->name, std::move(key), bucket->region, cancellation)
             : storage->client().getObject(storage->defaultBucket(), std::move(key), std::nullopt, cancellation);
  platform::Bytes bytes = co_await getting;
  co_return bytes;
}

Future<void> ObjectStorage::downloadToFile(std::string key, std::filesystem::path destination,
                                           std::optional<StorageBucket> bucket,
                                           platform::CancellationToken cancellation) {
  std::shared_ptr<const ObjectStorage> storage = requireStorage();
  // Name and region are both chosen by the same optional, so the default bucket is never paired
  // with another bucket's region.
  const std::string name = bucket ? bucket->name : storage->defaultBucket();
  std::optional<std::string> region = bucket ? std::optional<std::string>(bucket->region) : std::nullopt;
  Future<void> getting =
      storage->client().downloadObject(name, std::move(key), std::move(destination), std::move(region), cancellation);
  co_await getting;
}

}  // namespace tessarel
