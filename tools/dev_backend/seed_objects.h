#pragma once

#include <filesystem>
#include <string>

#include "platform/json/json_reader.h"
#include "tests/support/fake_object_store.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// The stored files of the seed, described in its "storage.json": the deployment's two buckets and the objects,
// each drawn when the backend starts, so that no binary file is kept in the seed:
//   {"buckets": {"bucket": name, "dataBucket": name},
//    "objects": [{"record": id of an "s3Objects" record, "render": spec}, ...]}
// The record names the object's bucket, key and content type. A spec draws a photo-like picture (PNG) or a
// one-page document (PDF):
//   {"format": "png", "width": 480, "height": 360, "colors": ["#top", "#bottom"], "title": text, "lines": [text]}
//   {"format": "pdf", "colors": ["#band"], "title": text, "lines": [text]}
struct SeedStorage {
  std::string bucket;
  std::string dataBucket;
  Json objects;

  // Throws SeedError for a file without the two bucket names or an object list.
  [[nodiscard]] static SeedStorage load(const std::filesystem::path& file);

  // Creates both buckets, draws every object into `objects`, and writes each one's "size" and "fileHash"
  // (SHA-256, hex) into its record. Throws SeedError for an object whose record or spec is unusable.
  void publish(SeedStore& store, test::FakeObjectStore& objects) const;
};

// The bytes of one spec, as above. Throws SeedError for an unknown format.
[[nodiscard]] std::string renderSeedObject(const Json& spec);

}  // namespace tessarel::devbackend
