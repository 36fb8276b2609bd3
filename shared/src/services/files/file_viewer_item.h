#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace tessarel {

class AssessmentFile;
class AssessmentImage;
class S3Object;

// What every file viewer is opened with: the file's id, name and description, and where its content comes from
// (a stored object, the AssessmentFile it was made from, or HTML held in memory). Immutable; main loop only.
struct FileViewerItem {
  using Bytes = std::vector<std::uint8_t>;

  std::string id;
  std::optional<std::string> name;
  std::optional<std::string> description;
  std::shared_ptr<S3Object> s3Object;
  std::shared_ptr<AssessmentFile> sourceFile;
  std::optional<std::string> html;

  // The file's id (empty without one), name, description and stored object `file`; the file is the source.
  [[nodiscard]] static FileViewerItem fromAssessmentFile(std::shared_ptr<AssessmentFile> file);
  // The image's id, name, description and stored object `image`; no source file.
  [[nodiscard]] static FileViewerItem fromAssessmentImage(const AssessmentImage& image);
  // Content held in memory only (a mail attachment): a stored object with an empty bucket, the trimmed lower-case
  // content type (none when empty), the name as its key, the size and the bytes, so that loading never downloads;
  // an AssessmentFile around it as the source; for HTML ("text/html" exactly, or a name ending in ".html" or
  // ".htm") also the text, malformed UTF-8 replaced.
  [[nodiscard]] static FileViewerItem inlineBytes(std::span<const std::uint8_t> bytes,
                                                  const std::optional<std::string>& contentType, std::string id,
                                                  std::optional<std::string> name, std::optional<std::int64_t> size);
  [[nodiscard]] static FileViewerItem inlineHtml(std::string html, std::string id, std::optional<std::string> name);

  // The stored object's bytes through S3ObjectLoader (memory, the local file cache, then a download). Without a
  // stored object the future fails with platform::StateError
  // "FileViewerItem \"<id>\" carries no content to load.".
  [[nodiscard]] platform::Future<std::shared_ptr<const Bytes>> loadBytes() const;
  // The source file; throws platform::StateError "This viewer requires an AssessmentFile source." without one.
  [[nodiscard]] std::shared_ptr<AssessmentFile> requireAssessmentFile() const;
};

// The text of `bytes` as UTF-8 with every malformed sequence replaced by U+FFFD; never fails.
[[nodiscard]] std::string decodeUtf8Lenient(std::span<const std::uint8_t> bytes);

}  // namespace tessarel
