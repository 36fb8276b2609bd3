/*
 * Holds the page navigator's calculations: width classes, thumbnail sizes, file kinds, labels and
 * file lookup. kindOf classifies a file once, and the resulting PageNavigatorFileKind then steers
 * the page count, the header and the tooltip. PageNavigatorState uses the same classification to
 * decide whether there is a PDF to load.
 */
#include "app/services/assessment_files/page_navigator_rules.h"

#include <algorithm>
#include <cmath>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

// The limits are exclusive: 64 is narrow and compact but not tiny, and 180 sets no flag, which
// makes the column wide.
PageNavigatorWidth PageNavigatorRules::widthFor(double columnWidth) {
  PageNavigatorWidth width;
  width.tiny = columnWidth < kTinyBelow;
  width.narrow = columnWidth < kNarrowBelow;
  width.compact = columnWidth < kCompactBelow;
  return width;
}

ThumbnailPixels PageNavigatorRules::thumbnailPixels(double pageWidth, double pageHeight, double cellWidth,
                                                    double cellHeight) {
  // Written as a negated test so that NaN, for which every comparison is false, is turned away
  // along with zero and negative sizes.
  if (!(pageWidth > 0 && pageHeight > 0 && cellWidth > 0 && cellHeight > 0)) return {};
  constexpr double kPointsPerInch = 72;
  // The smallest ratio wins. A 612 × 792 page in a 150 × 200 cell has ratios of about 0.245 and
  // 0.253 against a cap of 300 / 72, about 4.17, so it renders at 150 × 194.
  const double scale = std::min({cellWidth / pageWidth, cellHeight / pageHeight, kMaxThumbnailDpi / kPointsPerInch});
  // Rounding could bring the short side of a very long, thin page to 0, hence the floor of 1.
  return {std::max(1, static_cast<int>(std::lround(pageWidth * scale))),
          std::max(1, static_cast<int>(std::lround(pageHeight * scale)))};
}

// A pdf counts even when no object is stored, so code that goes on to load it must check for a
// null source.
bool PageNavigatorRules::hasRenderablePages(SupportedFileType type, const AssessmentFile& file) {
  return type == SupportedFileType::pdf || (type == SupportedFileType::cad && file.previewFile != nullptr);
}

PageNavigatorFileKind PageNavigatorRules::kindOf(const AssessmentFile& file) {
  std::optional<std::string> contentType;
  std::optional<std::string> key;
  // Uses the file's own object, so that a CAD drawing with a PDF preview is still detected as cad.
  if (file.file) {
    contentType = file.file->contentType;
    key = file.file->key;
  }
  PageNavigatorFileKind kind;
  kind.type = FileTypeUtils::detect(file.name, contentType, key);
  kind.spreadsheet = kind.type == SupportedFileType::xlsx || kind.type == SupportedFileType::xls ||
                     kind.type == SupportedFileType::csv;
  // csv is left out although it is a spreadsheet, so it gets the file information instead of a
  // page area.
  kind.paged = kind.type == SupportedFileType::pdf || kind.type == SupportedFileType::xlsx ||
               kind.type == SupportedFileType::xls || kind.type == SupportedFileType::cad;
  kind.renderable = hasRenderablePages(kind.type, file);
  return kind;
}

int PageNavigatorRules::displayedCount(const PageNavigatorFileKind& kind, int statePageCount, int hostPageCount) {
  return kind.renderable ? statePageCount : hostPageCount;
}

std::string PageNavigatorRules::pagesHeaderLabel(const PageNavigatorFileKind& kind, int displayedCount) {
  return std::string(kind.spreadsheet ? "Sheets (" : "Pages (") + std::to_string(displayedCount) + ")";
}

std::optional<std::string> PageNavigatorRules::thumbnailLabel(const std::optional<std::vector<std::string>>& sheetNames,
                                                              int index) {
  // The bounds are checked before the cast to size_t, where a negative index would become a huge
  // one.
  if (!sheetNames || index < 0 || index >= static_cast<int>(sheetNames->size())) return std::nullopt;
  std::string label(trimText((*sheetNames)[static_cast<std::size_t>(index)]));
  if (label.empty()) return std::nullopt;
  return label;
}

// Unlike thumbnailLabel, this returns an existing name untrimmed even if it is blank. The fallback
// counts from one: index 2 with two names gives "Sheet 3".
std::string PageNavigatorRules::sheetRowName(const std::optional<std::vector<std::string>>& sheetNames, int index) {
  if (sheetNames && index >= 0 && index < static_cast<int>(sheetNames->size())) {
    return (*sheetNames)[static_cast<std::size_t>(index)];
  }
  return "Sheet " + std::to_string(index + 1);
}

// The fallback is for a missing name only; a name that is present but empty stays empty.
std::string PageNavigatorRules::displayName(const AssessmentFile& file) { return file.name.value_or("Unnamed file"); }

std::string PageNavigatorRules::selectorTooltip(const AssessmentFile& file) {
  return "Select file: " + displayName(file);
}

std::string PageNavigatorRules::fileInformationTooltip(const PageNavigatorFileKind& kind, const AssessmentFile& file) {
  return FileTypeUtils::fileTypeLabel(kind.type) + ": " + displayName(file);
}

std::string PageNavigatorRules::deleteQuestion(const AssessmentFile& file) {
  return "Are you sure you want to delete \"" + file.name.value_or("this file") + "\"?";
}

std::shared_ptr<AssessmentFile> PageNavigatorRules::fileWithId(
    const std::vector<std::shared_ptr<AssessmentFile>>& files, const std::string& id,
    std::shared_ptr<AssessmentFile> fallback) {
  for (const std::shared_ptr<AssessmentFile>& file : files) {
    // Null entries are skipped and the first match wins. A file without an id compares as an empty
    // one, so it matches an empty `id`.
    if (file && file->id.value_or("") == id) return file;
  }
  return fallback;
}

}  // namespace tessarel
