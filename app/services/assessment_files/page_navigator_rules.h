#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/services/files/file_type_utils.h"

namespace tessarel {

class AssessmentFile;

// How wide the navigator's column is. Each class is strict and implies the next: tiny is narrow is compact.
struct PageNavigatorWidth {
  bool tiny = false;
  bool narrow = false;
  bool compact = false;
  [[nodiscard]] bool wide() const { return !compact; }
  bool operator==(const PageNavigatorWidth&) const = default;
};

// What the navigator shows of a file, worked out from its name and its own stored object (not its preview).
// The pixel size a thumbnail renders at.
struct ThumbnailPixels {
  int width = 0;
  int height = 0;
  bool operator==(const ThumbnailPixels&) const = default;
};

struct PageNavigatorFileKind {
  SupportedFileType type = SupportedFileType::unsupported;
  bool spreadsheet = false;  // xlsx, xls, csv
  bool paged = false;        // pdf, xlsx, xls, cad: a pages header and a page area instead of the file information
  bool renderable = false;   // pdf, or cad with a preview object: thumbnails come from the PDF
};

// The page navigator's decisions that need no window. Pure functions.
struct PageNavigatorRules {
  static constexpr double kTinyBelow = 64;
  static constexpr double kNarrowBelow = 112;
  static constexpr double kCompactBelow = 180;
  // Tiles are 3 wide to 4 high and render at no more than this.
  static constexpr double kTileAspectRatio = 0.75;
  static constexpr double kMaxThumbnailDpi = 300;

  [[nodiscard]] static PageNavigatorWidth widthFor(double columnWidth);
  // A page of `pageWidth` × `pageHeight` points fitted inside a cell of `cellWidth` × `cellHeight` device pixels,
  // keeping its shape, and never finer than kMaxThumbnailDpi; at least 1 × 1 for a page and a cell with an area,
  // else 0 × 0.
  [[nodiscard]] static ThumbnailPixels thumbnailPixels(double pageWidth, double pageHeight, double cellWidth,
                                                       double cellHeight);
  [[nodiscard]] static PageNavigatorFileKind kindOf(const AssessmentFile& file);
  [[nodiscard]] static bool hasRenderablePages(SupportedFileType type, const AssessmentFile& file);

  // The state's page count for a renderable file, else the host's.
  [[nodiscard]] static int displayedCount(const PageNavigatorFileKind& kind, int statePageCount, int hostPageCount);
  // "Sheets (n)" for a spreadsheet, else "Pages (n)".
  [[nodiscard]] static std::string pagesHeaderLabel(const PageNavigatorFileKind& kind, int displayedCount);
  // Entry `index` of `sheetNames`, trimmed, when it exists and is not blank.
  [[nodiscard]] static std::optional<std::string> thumbnailLabel(
      const std::optional<std::vector<std::string>>& sheetNames, int index);
  // Entry `index` of `sheetNames` as it stands when it exists, else "Sheet " + (index + 1).
  [[nodiscard]] static std::string sheetRowName(const std::optional<std::vector<std::string>>& sheetNames, int index);

  // The file's name, or "Unnamed file".
  [[nodiscard]] static std::string displayName(const AssessmentFile& file);
  [[nodiscard]] static std::string selectorTooltip(const AssessmentFile& file);
  // The type's label, ": " and the display name: the compact file information's tooltip.
  [[nodiscard]] static std::string fileInformationTooltip(const PageNavigatorFileKind& kind,
                                                          const AssessmentFile& file);
  // "Are you sure you want to delete "<name>"?", with "this file" for a file without a name.
  [[nodiscard]] static std::string deleteQuestion(const AssessmentFile& file);
  // The entry of `files` with `id`, else `fallback`.
  [[nodiscard]] static std::shared_ptr<AssessmentFile> fileWithId(
      const std::vector<std::shared_ptr<AssessmentFile>>& files, const std::string& id,
      std::shared_ptr<AssessmentFile> fallback);
};

}  // namespace tessarel
