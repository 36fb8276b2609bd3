/*
 * Builds the item a file viewer opens, from a stored file, an image, bytes in memory or HTML text,
 * and gives access to its content. The factories differ in which of the stored object, source file
 * and HTML they fill, and that decides whether loadBytes() and requireAssessmentFile() can
 * succeed.
 */
#include "shared/src/services/files/file_viewer_item.h"

#include <glib.h>

#include "platform/state/state_error.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/s3_object_loader.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

std::string decodeUtf8Lenient(std::span<const std::uint8_t> bytes) {
  // An empty span may hold a null pointer, which must not reach GLib or the std::string built from
  // its result.
  if (bytes.empty()) return {};
  // GLib returns a new buffer that the caller owns, hence the copy into `text` and the g_free().
  gchar* valid = g_utf8_make_valid(reinterpret_cast<const gchar*>(bytes.data()), static_cast<gssize>(bytes.size()));
  std::string text(valid);
  g_free(valid);
  return text;
}

FileViewerItem FileViewerItem::fromAssessmentFile(std::shared_ptr<AssessmentFile> file) {
  FileViewerItem item;
  item.id = file->id.value_or("");
  item.name = file->name;
  item.description = file->description;
  item.s3Object = file->file;
  // Moved last, because the lines above still read through `file`, which must not be null.
  item.sourceFile = std::move(file);
  return item;
}

FileViewerItem FileViewerItem::fromAssessmentImage(const AssessmentImage& image) {
  FileViewerItem item;
  item.id = image.id.value_or("");
  item.name = image.name;
  item.description = image.description;
  item.s3Object = image.image;
  return item;
}

FileViewerItem FileViewerItem::inlineBytes(std::span<const std::uint8_t> bytes,
                                           const std::optional<std::string>& contentType, std::string id,
                                           std::optional<std::string> name, std::optional<std::int64_t> size) {
  std::optional<std::string> type;
  if (contentType) {
    const std::string_view trimmed = trimText(*contentType);
    if (!trimmed.empty()) type = lowerCaseAscii(trimmed);
  }
  const std::string lowerName = name ? lowerCaseAscii(trimText(*name)) : std::string();
  // The type must match whole: "text/html; charset=utf-8" does not count, so such content needs a
  // name ending in ".html" or ".htm" to be read as HTML.
  const bool isHtml = type == "text/html" || lowerName.ends_with(".html") || lowerName.ends_with(".htm");
  auto object = std::make_shared<S3Object>(id, std::string(), name.value_or(""));
  object->contentType = type;
  object->size = size;
  // Copies the bytes, so the caller's buffer may go once this returns.
  object->bytes = std::make_shared<const Bytes>(bytes.begin(), bytes.end());
  FileViewerItem item;
  item.id = id;
  item.name = name;
  item.s3Object = object;
  // The item and its source file share the one object, so both lead to the same bytes.
  item.sourceFile = std::make_shared<AssessmentFile>(object, id, name);
  if (isHtml) item.html = decodeUtf8Lenient(bytes);
  return item;
}

FileViewerItem FileViewerItem::inlineHtml(std::string html, std::string id, std::optional<std::string> name) {
  // Sets neither a stored object nor a source file, so loadBytes() fails and
  // requireAssessmentFile() throws for this item.
  FileViewerItem item;
  item.id = std::move(id);
  item.name = std::move(name);
  item.html = std::move(html);
  return item;
}

platform::Future<std::shared_ptr<const FileViewerItem::Bytes>> FileViewerItem::loadBytes() const {
  // The error travels in the future, so callers meet it where they await, unlike the direct throw
  // of requireAssessmentFile().
  if (!s3Object) {
    return platform::Future<std::shared_ptr<const Bytes>>::failed(
        std::make_exception_ptr(platform::StateError("FileViewerItem \"" + id + "\" carries no content to load.")));
  }
  return S3ObjectLoader::getBinary(s3Object);
}

std::shared_ptr<AssessmentFile> FileViewerItem::requireAssessmentFile() const {
  if (!sourceFile) throw platform::StateError("This viewer requires an AssessmentFile source.");
  return sourceFile;
}

}  // namespace tessarel
