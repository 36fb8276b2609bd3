/*
 * Keeps downloaded bytes on disk in two boxes that share their keys, one for the contents and one
 * for each entry's size. init checks the lock files, opens both boxes and adds up the sizes; from
 * then on store() keeps that total current and evicts by it. get and put turn storage errors into
 * a miss or a skipped write, so callers need no error handling. close returns everything to the
 * disabled state.
 */
#include "shared/src/storage/file_cache_service.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/async/worker.h"
#include "platform/boxes/box_store.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {
namespace {

using platform::Box;
using platform::BoxStore;
using platform::Future;

struct CacheState {
  std::unique_ptr<BoxStore> store;
  std::optional<Box> bytesBox;
  std::optional<Box> sizeBox;
  // Running sum of the size box, kept in memory so that a put need not read every entry.
  std::int64_t totalBytes = 0;
  std::int64_t maxBytes = FileCacheService::kMaxBytes;
};

CacheState& state() {
  static CacheState instance;
  return instance;
}

bool enabled() { return state().bytesBox && state().sizeBox; }

// The size box holds each entry's byte count as decimal text.
Box::Bytes sizeValue(std::int64_t size) {
  const std::string text = std::to_string(size);
  return {text.begin(), text.end()};
}

// A missing or unparsable size counts as 0, so one bad entry cannot make the sum fail.
std::int64_t sizeOf(const std::optional<Box::Bytes>& value) {
  if (!value) return 0;
  return parseDecimalInt(std::string_view(reinterpret_cast<const char*>(value->data()), value->size())).value_or(0);
}

bool lockedByAnotherInstance(const std::filesystem::path& directory) {
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) return false;
  return FileCacheService::isBoxLockHeld(directory.string(), FileCacheService::kBytesBox) ||
         FileCacheService::isBoxLockHeld(directory.string(), FileCacheService::kSizeBox);
}

Future<std::int64_t> sumOfSizes(Box sizeBox) {
  Future<std::vector<std::pair<std::string, Box::Bytes>>> reading = sizeBox.entries();
  std::vector<std::pair<std::string, Box::Bytes>> entries = co_await reading;
  std::int64_t total = 0;
  for (auto& entry : entries) total += sizeOf(std::optional<Box::Bytes>(std::move(entry.second)));
  co_return total;
}

Future<void> store(std::string key, Box::Bytes bytes) {
  CacheState& cache = state();
  // Local copies, because close() may empty the optionals in the shared state while this coroutine
  // waits.
  Box bytesBox = *cache.bytesBox;
  Box sizeBox = *cache.sizeBox;
  const auto size = static_cast<std::int64_t>(bytes.size());
  // The old size comes off before the cap is tested. With a total of 524000000, replacing 1000000
  // bytes by 1200000 gives 524200000, which fits under 524288000; counting both would give
  // 525200000 and evict needlessly.
  if (sizeBox.containsKey(key)) {
    Future<std::optional<Box::Bytes>> reading = sizeBox.get(key);
    std::optional<Box::Bytes> old = co_await reading;
    cache.totalBytes -= sizeOf(old);
  }
  // Eviction goes by key order, not by age or use. At a total of 500000000, a new 30000000 bytes
  // exceed the cap; removing a first entry of 10000000 leaves room and the loop ends. The length
  // test ends it when one entry alone is larger than the cap.
  while (cache.totalBytes + size > cache.maxBytes && sizeBox.length() > 0) {
    const std::string first = sizeBox.keys().front();
    // Read before the removal, which would take the figure away.
    Future<std::optional<Box::Bytes>> reading = sizeBox.get(first);
    std::optional<Box::Bytes> recorded = co_await reading;
    Future<void> removingBytes = bytesBox.remove(first);
    co_await removingBytes;
    Future<void> removingSize = sizeBox.remove(first);
    co_await removingSize;
    // The stored key's old size came off above already.
    if (first != key) cache.totalBytes -= sizeOf(recorded);
  }
  // The size is recorded only once the bytes are in, so a failed write adds no figure for them.
  Future<void> puttingBytes = bytesBox.put(key, std::move(bytes));
  co_await puttingBytes;
  Future<void> puttingSize = sizeBox.put(std::move(key), sizeValue(size));
  co_await puttingSize;
  cache.totalBytes += size;
}

}  // namespace

bool FileCacheService::isBoxLockHeld(const std::string& directory, const std::string& boxName) {
  // An empty directory would otherwise put the lock file in the filesystem root.
  if (directory.empty()) return false;
  const std::string path = directory + "/" + boxName + ".lock";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool held = false;
  // flock belongs to the open file description, so even a lock held elsewhere in this process
  // counts as held; the probe has to run before the boxes are opened. LOCK_NB makes it answer at
  // once.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    ::flock(fd, LOCK_UN);
  } else {
    // Only EWOULDBLOCK means that someone holds the lock. errno is read before close, which may
    // overwrite it.
    held = errno == EWOULDBLOCK;
  }
  ::close(fd);
  return held;
}

Future<void> FileCacheService::init(std::filesystem::path directory) {
  CacheState& cache = state();
  cache.maxBytes = kMaxBytes;
  Future<bool> probing = platform::runOnWorker(&lockedByAnotherInstance, directory);
  const bool locked = co_await probing;
  if (locked) {
    logWarning(kFileCacheLockedLog);
    co_return;
  }
  auto store = std::make_unique<BoxStore>(directory);
  Future<Box> openingBytes = store->openBox(kBytesBox);
  Box bytesBox = co_await openingBytes;
  Future<Box> openingSizes = store->openBox(kSizeBox);
  Box sizeBox = co_await openingSizes;
  Future<std::int64_t> summing = sumOfSizes(sizeBox);
  const std::int64_t total = co_await summing;
  // Published together with no wait in between, so other main-loop code never sees a half-opened
  // cache. A failure above leaves the shared boxes unset.
  cache.store = std::move(store);
  cache.bytesBox = bytesBox;
  cache.sizeBox = sizeBox;
  cache.totalBytes = total;
}

Future<std::optional<FileCacheService::Bytes>> FileCacheService::get(std::string key) {
  if (!enabled()) co_return std::nullopt;
  try {
    Future<std::optional<Bytes>> reading = state().bytesBox->get(std::move(key));
    co_return co_await reading;
  } catch (...) {
    co_return std::nullopt;
  }
}

Future<void> FileCacheService::put(std::string key, Bytes bytes) {
  if (!enabled()) co_return;
  try {
    Future<void> storing = store(std::move(key), std::move(bytes));
    co_await storing;
  } catch (...) {
    // Evictions made before the failure stay; the cache is a best effort.
  }
}

std::size_t FileCacheService::count() { return enabled() ? state().sizeBox->length() : 0; }

bool FileCacheService::isEnabled() { return enabled(); }

std::int64_t FileCacheService::totalBytes() { return state().totalBytes; }

Future<void> FileCacheService::close() {
  CacheState& cache = state();
  // Emptied before the first wait, so calls arriving while the boxes close find the cache
  // disabled.
  std::optional<Box> bytesBox = std::exchange(cache.bytesBox, std::nullopt);
  std::optional<Box> sizeBox = std::exchange(cache.sizeBox, std::nullopt);
  cache.totalBytes = 0;
  if (bytesBox) {
    Future<void> closing = bytesBox->close();
    co_await closing;
  }
  if (sizeBox) {
    Future<void> closing = sizeBox->close();
    co_await closing;
  }
  cache.store.reset();
}

}  // namespace tessarel
