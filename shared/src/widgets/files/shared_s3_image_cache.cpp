/*
 * Keeps the image bytes in one static vector whose order is the order of insertion, so eviction
 * starts at the front. A load looks there first, fetches on a miss and hands the result to put,
 * which applies both bounds. Entries hold shared pointers, so bytes a caller already has outlive
 * the removal of their entry.
 */
#include "shared/src/widgets/files/shared_s3_image_cache.h"

#include <algorithm>
#include <utility>

#include "shared/src/models/s3_object.h"
#include "shared/src/storage/s3_object_loader.h"

namespace tessarel {
namespace {

struct Entry {
  std::string key;
  std::shared_ptr<const SharedS3ImageCache::Bytes> bytes;
};

// Fifty entries: a linear search is cheaper than keeping an index beside the order.
std::vector<Entry>& entries() {
  static std::vector<Entry> cache;
  return cache;
}

void eraseWhere(bool (*matches)(const std::string& key, const std::string& prefix), const std::string& prefix) {
  std::erase_if(entries(), [&](const Entry& entry) { return matches(entry.key, prefix); });
}

}  // namespace

std::string SharedS3ImageCache::keyOf(const S3Object& object) {
  return object.bucket + "_" + object.key + "_" + object.id.value_or("");
}

std::shared_ptr<const SharedS3ImageCache::Bytes> SharedS3ImageCache::get(const std::string& key) {
  for (const Entry& entry : entries()) {
    if (entry.key == key) return entry.bytes;
  }
  return nullptr;
}

platform::Future<std::shared_ptr<const SharedS3ImageCache::Bytes>> SharedS3ImageCache::load(
    std::shared_ptr<S3Object> object, platform::CancellationToken owner) {
  // Taken first, because the object is moved into the loader below.
  const std::string key = keyOf(*object);
  if (std::shared_ptr<const Bytes> cached = get(key)) co_return cached;
  platform::Future<std::shared_ptr<const Bytes>> fetching = S3ObjectLoader::getBinary(std::move(object));
  std::shared_ptr<const Bytes> bytes = co_await fetching;
  // Cancellation skips only the storing; the awaiting caller still gets the bytes.
  if (!owner.isCancelled()) put(key, bytes);
  co_return bytes;
}

void SharedS3ImageCache::put(const std::string& key, std::shared_ptr<const Bytes> bytes) {
  // Null bytes count as zero and still take up an entry.
  const std::size_t incoming = bytes ? bytes->size() : 0;
  if (incoming > kByteBound) {
    remove(key);
    return;
  }
  std::vector<Entry>& cache = entries();
  // With 50 entries held this drops 50 - 49 = 1, leaving a place for the new one.
  if (cache.size() >= kCapacity) cache.erase(cache.begin(), cache.begin() + (cache.size() - (kCapacity - 1)));
  const auto held = std::find_if(cache.begin(), cache.end(), [&](const Entry& entry) { return entry.key == key; });
  // Bytes about to be replaced don't count against the bound: with 90 MiB held, 30 of them under
  // this key, and 20 incoming, 60 + 20 stays under 96 and nothing leaves.
  std::size_t others = heldBytes() - (held != cache.end() && held->bytes ? held->bytes->size() : 0);
  // Oldest first, never the entry that takes the new bytes.
  for (auto entry = cache.begin(); entry != cache.end() && others + incoming > kByteBound;) {
    if (entry->key == key) {
      ++entry;
      continue;
    }
    others -= entry->bytes ? entry->bytes->size() : 0;
    entry = cache.erase(entry);
  }
  // Searches again rather than using the iterator found above, which the erasures may have
  // invalidated.
  for (Entry& entry : cache) {
    if (entry.key == key) {
      entry.bytes = std::move(bytes);
      return;
    }
  }
  cache.push_back(Entry{key, std::move(bytes)});
}

void SharedS3ImageCache::remove(const std::string& key) {
  eraseWhere([](const std::string& entry, const std::string& exact) { return entry == exact; }, key);
}

void SharedS3ImageCache::clearForS3Object(const S3Object& object) {
  remove(keyOf(object));
  clearForPath(object.bucket, object.key + "_");
}

void SharedS3ImageCache::clearForPath(const std::string& bucket, const std::string& path) {
  eraseWhere([](const std::string& entry, const std::string& prefix) { return entry.starts_with(prefix); },
             bucket + "_" + path);
}

std::size_t SharedS3ImageCache::size() { return entries().size(); }

std::size_t SharedS3ImageCache::heldBytes() {
  std::size_t total = 0;
  for (const Entry& entry : entries()) total += entry.bytes ? entry.bytes->size() : 0;
  return total;
}

std::vector<std::string> SharedS3ImageCache::keys() {
  std::vector<std::string> keys;
  for (const Entry& entry : entries()) keys.push_back(entry.key);
  return keys;
}

void SharedS3ImageCache::clear() { entries().clear(); }

}  // namespace tessarel
