#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/models/base_model.h"

namespace tessarel {

// One file held in object storage: where it lives and what it is. The bytes and their loader are not part of
// the wire form. Records are shared by pointer, since the calls below and the loader (S3ObjectLoader) change them
// in place.
class S3Object : public BaseModel {
 public:
  // The move and the destruction are compiled once, with the record, rather than in each file that holds one.
  S3Object(const S3Object&) = default;
  S3Object(S3Object&&) noexcept;
  S3Object& operator=(const S3Object&) = default;
  S3Object& operator=(S3Object&&) noexcept = default;
  ~S3Object() override;
  using Bytes = std::vector<std::uint8_t>;

  S3Object() = default;
  S3Object(std::optional<std::string> id, std::string bucket, std::string key);

  // Throws FormatError for a null input, a missing "id" or "key", or an empty bucket (an absent or null "bucket"
  // takes Config::bucket()); JsonTypeError or DateFormatError for a wrongly typed or malformed value: the format
  // error family of every decoder, whichever record the file is nested in.
  [[nodiscard]] static S3Object fromJson(const Json& object);
  // "id", "bucket", "key" always, then each set field in wire order, then the dates.
  [[nodiscard]] Json toJson() const override;
  // "id", "bucket", "key"; "url", "contentType", "fileHash", "size" only when set; then the rest, set or not.
  [[nodiscard]] FieldMap toMap() const override;
  // The base update; "bucket" and "key" only when present and not null; the other keys when present, null clearing.
  void updateFromJson(const Json& object) override;

  std::string bucket;
  std::string key;
  std::optional<std::string> url;
  std::optional<std::string> contentType;
  std::optional<std::string> fileHash;  // lower-case hexadecimal SHA-256
  std::optional<std::int64_t> size;
  std::optional<std::int64_t> totalPages;
  std::optional<std::string> sourceFileId;
  std::optional<std::int64_t> pageIndex;

  // The loader's state, never serialised: the content once loaded, and the one load under way (an empty future
  // while none is).
  std::shared_ptr<const Bytes> bytes;
  platform::Future<std::shared_ptr<const Bytes>> pendingLoad;
};

}  // namespace tessarel
