/*
 * Works out the texts, menu entries, preview and badge of file and folder tiles from the values
 * passed in, keeping no state between calls. Missing data yields an empty text, an empty optional
 * or a default, so a tile can simply leave that part out. The preview and badge rules return at
 * the first case that fits, which makes the order of their tests part of the rule.
 */
#include "shared/src/widgets/files/state/file_tile_rules.h"

#include <iterator>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/services/files/file_type_utils.h"
#include "shared/src/utils/date_skeleton_format.h"
#include "shared/src/widgets/files/state/files_entry.h"

namespace tessarel {

std::string folderCountText(std::int64_t count) { return std::to_string(count) + (count == 1 ? " file" : " files"); }

std::string fileTileDate(const std::optional<DateTime>& time) {
  return time ? formatDatePattern(*time, "d MMM yyyy HH:mm") : std::string();
}

std::string fileTileSizeAndDate(const std::optional<std::int64_t>& size, const std::optional<DateTime>& time) {
  std::string text = formatFileSize(size).value_or("");
  const std::string date = fileTileDate(time);
  // The parentheses matter: without them the date would belong to the second branch only, and a
  // tile with no size would lose its date.
  if (!date.empty()) text += (text.empty() ? "" : " \u00b7 ") + date;
  return text;
}

std::string fileTileMetadata(const std::optional<std::string>& subtitle, const std::string& id) {
  if (subtitle && !subtitle->empty()) return *subtitle;
  return "UID: " + id;
}

std::vector<FileTileActionEntry> fileTileActions(bool reindex, bool share, bool download, bool remove) {
  std::vector<FileTileActionEntry> entries;
  if (reindex) entries.push_back({FileTileAction::reindex, "Reindex", "reindex", U'\uE145'});
  if (share) entries.push_back({FileTileAction::share, "Share", "share", U'\uE156'});
  if (download) entries.push_back({FileTileAction::download, "Download", "download", U'\uE0B2'});
  // The last value sets isDestructive, which the other entries leave at false.
  if (remove) entries.push_back({FileTileAction::remove, "Delete", "delete", U'\uE18E', true});
  return entries;
}

FileTilePreview fileTilePreview(const AssessmentFile& file, bool hasThumbnailBuilder) {
  if (file.thumbnail) {
    return {FileTilePreviewKind::storedThumbnail, "file_grid_thumb_" + file.thumbnail->id.value_or("")};
  }
  if (file.file) {
    // The tile's name: the record's, else the last piece of the key.
    const std::string& key = file.file->key;
    // "a/b/photo.png" gives "photo.png". For a key without a slash, rfind returns npos, and adding
    // 1 wraps to 0, so the whole key is the name.
    const std::string name = file.name && !file.name->empty() ? *file.name : key.substr(key.rfind('/') + 1);
    if (FileTypeUtils::detect(name, file.file->contentType, file.file->key) == SupportedFileType::image) {
      return {FileTilePreviewKind::storedImage, "file_grid_img_" + file.file->id.value_or("")};
    }
  }
  // Reached for a file that is not an image and for a record without a stored file alike.
  if (hasThumbnailBuilder) return {FileTilePreviewKind::builder, {}};
  // The default result is the badge kind with an empty key.
  return {};
}

std::optional<FileTileStatusBadge> fileTileStatusBadge(const std::optional<ProcessingStatus>& status) {
  if (!status || *status == ProcessingStatus::succeeded) return std::nullopt;
  using Tone = FileTileStatusTone;
  // By the status's declaration order; a glyph of 0 is a progress ring.
  static const FileTileStatusBadge kBadges[] = {
      {"Not Started", U'\uE076', Tone::muted}, {"Already Exists", U'\uE09E', Tone::blue},
      {"Queued", U'\uE087', Tone::amber},      {"Pre-Processing", 0, Tone::primary},
      {"Processing", 0, Tone::primary},        {"Indexing", 0, Tone::primary},
      {"Summarizing", 0, Tone::primary},       {"Pre-Processed", 0, Tone::primary},
      {"Completed", U'\uE06C', Tone::emerald}, {"Failed", U'\uE1B2', Tone::error},
      {"Cancelled", U'\uE128', Tone::muted},   {"Expired", U'\uE128', Tone::muted},
      {"Draft", U'\uE076', Tone::muted},       {"Archived", U'\uE041', Tone::muted},
      {"Published", U'\uE06C', Tone::emerald}, {"Submitted", U'\uE06C', Tone::emerald},
      {"Approved", U'\uE06C', Tone::emerald},  {"Under Review", 0, Tone::primary},
      {"Rejected", U'\uE1B2', Tone::error},    {"Today", U'\uE076', Tone::muted},
      {"Backlog", U'\uE076', Tone::muted},
  };
  // The table is indexed by the status's numeric value. This check compares only the number of
  // entries, so when statuses are reordered the rows must be moved by hand to match.
  static_assert(std::size(kBadges) == ProcessingStatus::backlog + 1);
  return kBadges[static_cast<std::size_t>(*status)];
}

}  // namespace tessarel
