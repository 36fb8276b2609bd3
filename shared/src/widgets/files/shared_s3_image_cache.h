#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"

namespace tessarel {

class S3Object;

// The process-wide memory cache of stored images' encoded bytes that every CachedS3Image shares: at most kCapacity
// entries and kByteBound bytes in the order they were first stored, the oldest leaving first (a hit does not renew
// an entry). Never persisted. Main loop only: no lock.
class SharedS3ImageCache {
 public:
  using Bytes = std::vector<std::uint8_t>;
  static constexpr std::size_t kCapacity = 50;
  // Fifty full-size photos would hold half a gigabyte; past this the oldest entries leave, and a picture larger than
  // the whole bound is shown by its view but not kept.
  static constexpr std::size_t kByteBound = std::size_t{96} << 20;

  // The bucket, "_", the key, "_" and the id (empty without one): two records of one object are cached apart.
  [[nodiscard]] static std::string keyOf(const S3Object& object);

  [[nodiscard]] static std::shared_ptr<const Bytes> get(const std::string& key);
  // The object's bytes from the cache, else through S3ObjectLoader; what is fetched is stored unless `owner` was
  // cancelled meanwhile (a view that went stores nothing).
  [[nodiscard]] static platform::Future<std::shared_ptr<const Bytes>> load(std::shared_ptr<S3Object> object,
                                                                           platform::CancellationToken owner);
  // Makes room down to kCapacity - 1 entries first, then takes out the oldest others while the bytes would pass
  // kByteBound; a key already held keeps its place and takes the new bytes. Bytes larger than kByteBound are not
  // kept (and a held entry of the key leaves: its bytes are stale).
  static void put(const std::string& key, std::shared_ptr<const Bytes> bytes);
  static void remove(const std::string& key);
  // The object's own entry and those of every record of the same bucket and key.
  static void clearForS3Object(const S3Object& object);
  // Every entry whose key starts with the bucket, "_" and `path` (a folder clears everything under it).
  static void clearForPath(const std::string& bucket, const std::string& path);

  [[nodiscard]] static std::size_t size();
  // The encoded bytes held by every entry together.
  [[nodiscard]] static std::size_t heldBytes();
  // The keys, oldest first.
  [[nodiscard]] static std::vector<std::string> keys();
  static void clear();
};

}  // namespace tessarel
