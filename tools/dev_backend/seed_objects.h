#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/json/json_reader.h"
#include "tests/support/fake_object_store.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// The stored files of the seed, described in its "storage.json": the deployment's two buckets and the objects,
// each drawn when the backend starts, so that no binary file is kept in the seed:
//   {"buckets": {"bucket": name, "dataBucket": name},
//    "objects": [{"record": id of an "s3Objects" record, "render": spec}, ...]}
// The record names the object's bucket, key and content type. A spec draws a photo-like picture (PNG, or JPEG as a
// camera stores it), a one-page document (PDF), a text file of lines, or a workbook, Word document or tone
// (seed_documents.h):
//   {"format": "png" | "jpeg", "width": 480, "height": 360, "colors": ["#top", "#bottom"], "title": text,
//    "lines": [text]}
//   {"format": "pdf", "colors": ["#band"], "title": text, "lines": [text]}
//   {"format": "text", "lines": [text]}   UTF-8, each line ended by a line feed
//   {"format": "zip", "entries": [{"name": path, "text": text}, ...]}   an archive of those entries as given, for
//     office files that a strict reader refuses
// An object with "signedUrl": true is one the backend hands out by URL (a brand logo's image): its record gets a
// "url" that a client fetches without credentials.
struct SeedStorage {
  // The presigned GET URL of an object of the store, by bucket and key.
  using UrlSigner = std::function<std::string(const std::string& bucket, const std::string& key)>;

  std::string bucket;
  std::string dataBucket;
  Json objects;

  // Throws SeedError for a file without the two bucket names or an object list.
  [[nodiscard]] static SeedStorage load(const std::filesystem::path& file);

  // Creates both buckets, draws every object into `objects`, and writes each one's "size" and "fileHash"
  // (SHA-256, hex) into its record, and the "url" that `sign` gives for those marked "signedUrl". Throws SeedError
  // for an object whose record or spec is unusable.
  void publish(SeedStore& store, test::FakeObjectStore& objects, const UrlSigner& sign) const;
};

// The bytes of one spec, as above. Throws SeedError for an unknown format.
[[nodiscard]] std::string renderSeedObject(const Json& spec);

}  // namespace tessarel::devbackend
