#include "shared/src/widgets/files/state/file_tile_rules.h"

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/utils/date_skeleton_format.h"
#include "shared/src/utils/files/file_type_utils.h"
#include "shared/src/widgets/files/state/files_entry.h"

namespace tessarel {

std::string folderCountText(std::int64_t count) { return std::to_string(count) + (count == 1 ? " file" : " files"); }

std::string fileTileDate(const std::optional<DateTime>& time) {
  return time ? formatDatePattern(*time, "d MMM yyyy HH:mm") : std::string();
}

std::string fileTileSizeAndDate(const std::optional<std::int64_t>& size, const std::optional<DateTime>& time) {
  std::string text = formatFileSize(size).value_or("");
  const std::string date = fileTileDate(time);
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
    const std::string name = file.name && !file.name->empty() ? *file.name : key.substr(key.rfind('/') + 1);
    if (FileTypeUtils::detect(name, file.file->contentType, file.file->key) == SupportedFileType::image) {
      return {FileTilePreviewKind::storedImage, "file_grid_img_" + file.file->id.value_or("")};
    }
  }
  if (hasThumbnailBuilder) return {FileTilePreviewKind::builder, {}};
  return {};
}

std::optional<FileTileStatusBadge> fileTileStatusBadge(const std::optional<ProcessingStatus>& status) {
  if (!status) return std::nullopt;
  using Tone = FileTileStatusTone;
  switch (*status) {
    case ProcessingStatus::succeeded:
      return std::nullopt;
    case ProcessingStatus::notStarted:
      return FileTileStatusBadge{"Not Started", U'\uE076', Tone::muted};
    case ProcessingStatus::itemExisted:
      return FileTileStatusBadge{"Already Exists", U'\uE09E', Tone::blue};
    case ProcessingStatus::queued:
      return FileTileStatusBadge{"Queued", U'\uE087', Tone::amber};
    case ProcessingStatus::inPreProcessing:
      return FileTileStatusBadge{"Pre-Processing", 0, Tone::primary};
    case ProcessingStatus::inProgress:
      return FileTileStatusBadge{"Processing", 0, Tone::primary};
    case ProcessingStatus::indexing:
      return FileTileStatusBadge{"Indexing", 0, Tone::primary};
    case ProcessingStatus::summarizing:
      return FileTileStatusBadge{"Summarizing", 0, Tone::primary};
    case ProcessingStatus::preprocessed:
      return FileTileStatusBadge{"Pre-Processed", 0, Tone::primary};
    case ProcessingStatus::errored:
      return FileTileStatusBadge{"Failed", U'\uE1B2', Tone::error};
    case ProcessingStatus::cancelled:
      return FileTileStatusBadge{"Cancelled", U'\uE128', Tone::muted};
    case ProcessingStatus::expired:
      return FileTileStatusBadge{"Expired", U'\uE128', Tone::muted};
    case ProcessingStatus::draft:
      return FileTileStatusBadge{"Draft", U'\uE076', Tone::muted};
    case ProcessingStatus::archived:
      return FileTileStatusBadge{"Archived", U'\uE041', Tone::muted};
    case ProcessingStatus::published:
      return FileTileStatusBadge{"Published", U'\uE06C', Tone::emerald};
    case ProcessingStatus::submitted:
      return FileTileStatusBadge{"Submitted", U'\uE06C', Tone::emerald};
    case ProcessingStatus::approved:
      return FileTileStatusBadge{"Approved", U'\uE06C', Tone::emerald};
    case ProcessingStatus::underReview:
      return FileTileStatusBadge{"Under Review", 0, Tone::primary};
    case ProcessingStatus::rejected:
      return FileTileStatusBadge{"Rejected", U'\uE1B2', Tone::error};
    case ProcessingStatus::todayActive:
      return FileTileStatusBadge{"Today", U'\uE076', Tone::muted};
    case ProcessingStatus::backlog:
      return FileTileStatusBadge{"Backlog", U'\uE076', Tone::muted};
  }
  return std::nullopt;
}

}  // namespace tessarel
