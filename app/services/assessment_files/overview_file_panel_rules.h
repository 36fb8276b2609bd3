#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shared/src/services/files/file_type_utils.h"

namespace tessarel {

class AssessmentFile;
class S3Object;

// The overview file panel's decisions that need no window. Pure functions.
struct OverviewFilePanelRules {
  using CanManage = std::function<std::optional<bool>(const AssessmentFile&)>;

  // Columns at least this wide show the gallery, narrower ones the rail.
  static constexpr double kGalleryFrom = 120;
  static constexpr double kRailInset = 16;
  static constexpr double kRailMaxTile = 40;
  static constexpr double kRailTileGap = 8;
  static constexpr double kRailTileRadius = 8;

  static constexpr const char* kEmptyTitle = "No files yet";
  static constexpr const char* kEmptyMessage = "Upload files or add existing content.";
  static constexpr const char* kUploadLabel = "Upload files";
  static constexpr const char* kDropHint = "Drag and drop files here, or click to browse";
  static constexpr double kEmptyMaxWidth = 720;
  static constexpr double kEmptyInset = 32;

  // "Files" without files, else "Files (n)".
  [[nodiscard]] static std::string titleText(std::size_t fileCount);
  [[nodiscard]] static bool showsGallery(double columnWidth) { return columnWidth >= kGalleryFrom; }
  // The column less the inset, clamped to [0, 40].
  [[nodiscard]] static double railTileSide(double columnWidth);
  // A tile without a thumbnail shows the type icon at half its side.
  [[nodiscard]] static double railIconSize(double tileSide) { return tileSide / 2; }
  // The kind from the name and the preview's content type and key, else the stored object's.
  [[nodiscard]] static SupportedFileType railTileType(const AssessmentFile& file);
  // The PDF whose first page is the file's thumbnail: its own for a PDF, its preview's for a CAD drawing with one;
  // null for every other file.
  [[nodiscard]] static std::shared_ptr<S3Object> thumbnailObject(const AssessmentFile& file);
  // The file's name; empty for a file without one.
  [[nodiscard]] static std::string railTileTooltip(const AssessmentFile& file);
  // Whether the gallery offers deletion of `file`: only with a delete action, and then as `canManage` says, a
  // missing predicate or answer counting as yes.
  [[nodiscard]] static bool canDelete(const AssessmentFile& file, bool hasDeleteAction, const CanManage& canManage);
};

}  // namespace tessarel
