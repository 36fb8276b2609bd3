/*
 * Works out the overview panel's title, rail tiles and delete permission from a file and the
 * column width. Whether a tile gets a thumbnail is left to PageNavigatorRules, so panel and
 * navigator agree on which files have renderable pages.
 */
#include "app/services/assessment_files/overview_file_panel_rules.h"

#include <algorithm>

#include "app/services/assessment_files/page_navigator_rules.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {

std::string OverviewFilePanelRules::titleText(std::size_t fileCount) {
  if (fileCount == 0) return "Files";
  return "Files (" + std::to_string(fileCount) + ")";
}

double OverviewFilePanelRules::railTileSide(double columnWidth) {
  // A column of 40 gives a tile of 24, 56 and wider give 40, and 16 or narrower give 0 instead of
  // a negative side.
  return std::clamp(columnWidth - kRailInset, 0.0, kRailMaxTile);
}

SupportedFileType OverviewFilePanelRules::railTileType(const AssessmentFile& file) {
  // The preview comes first here, whereas PageNavigatorRules::kindOf looks at the stored object
  // alone, so the two can name different kinds for one file.
  const std::shared_ptr<S3Object>& object = file.previewFile ? file.previewFile : file.file;
  std::optional<std::string> contentType;
  std::optional<std::string> key;
  if (object) {
    contentType = object->contentType;
    key = object->key;
  }
  return FileTypeUtils::detect(file.name, contentType, key);
}

std::shared_ptr<S3Object> OverviewFilePanelRules::thumbnailObject(const AssessmentFile& file) {
  if (!PageNavigatorRules::kindOf(file).renderable) return nullptr;
  // May still be null for a PDF recognised by its name alone, with no object behind it.
  return file.previewFile ? file.previewFile : file.file;
}

std::string OverviewFilePanelRules::railTileTooltip(const AssessmentFile& file) { return file.name.value_or(""); }

bool OverviewFilePanelRules::canDelete(const AssessmentFile& file, bool hasDeleteAction, const CanManage& canManage) {
  if (!hasDeleteAction) return false;
  if (!canManage) return true;
  // Only an explicit false from the predicate withholds deletion.
  return canManage(file).value_or(true);
}

}  // namespace tessarel
