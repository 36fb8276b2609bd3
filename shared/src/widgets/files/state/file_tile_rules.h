#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/processing_status.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

class AssessmentFile;

// The rules of the file, image and folder tiles that need no window: their texts, which actions and which preview
// they show, and the status badge.

// From this width of the window on, a list row shows the kind, size and date columns.
inline constexpr double kFileTileWideRowMinWidth = 600;

// "1 file", "0 files", "12 files".
[[nodiscard]] std::string folderCountText(std::int64_t count);
// "d MMM yyyy HH:mm" in local time; empty without a time.
[[nodiscard]] std::string fileTileDate(const std::optional<DateTime>& time);
// The narrow row's second line: size and date joined by " · ", empty parts left out.
[[nodiscard]] std::string fileTileSizeAndDate(const std::optional<std::int64_t>& size,
                                              const std::optional<DateTime>& time);
// The subtitle when it is not empty, else "UID: <id>".
[[nodiscard]] std::string fileTileMetadata(const std::optional<std::string>& subtitle, const std::string& id);

// The entries of a tile's actions menu, in menu order.
enum class FileTileAction { reindex, share, download, remove };
struct FileTileActionEntry {
  FileTileAction action;
  std::string label;  // "Reindex", "Share", "Download", "Delete"
  std::string value;  // "reindex", "share", "download", "delete"
  char32_t glyph;
  bool isDestructive = false;  // drawn in the error colour
};
// Only the entries whose callback is given; none means no menu at all.
[[nodiscard]] std::vector<FileTileActionEntry> fileTileActions(bool reindex, bool share, bool download, bool remove);

// What the gallery card of a file shows as its preview, first match winning.
enum class FileTilePreviewKind { storedThumbnail, storedImage, builder, badge };
struct FileTilePreview {
  FileTilePreviewKind kind = FileTilePreviewKind::badge;
  std::string key;  // "file_grid_thumb_<id>" or "file_grid_img_<id>" for the stored images
};
[[nodiscard]] FileTilePreview fileTilePreview(const AssessmentFile& file, bool hasThumbnailBuilder);

// The status badge of a gallery card; none without a status or for `succeeded`.
enum class FileTileStatusTone { muted, blue, amber, emerald, error, primary };
struct FileTileStatusBadge {
  std::string label;   // the tooltip
  char32_t glyph = 0;  // 0: a progress ring
  FileTileStatusTone tone = FileTileStatusTone::muted;
};
[[nodiscard]] std::optional<FileTileStatusBadge> fileTileStatusBadge(const std::optional<ProcessingStatus>& status);

}  // namespace tessarel
