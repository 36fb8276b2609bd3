#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel {

class AssessmentFile;
class Report;

// The files lane lists the report's assessment's files, then the report's own, each id once: a report file whose id
// the assessment has already stands at the assessment file's place.
[[nodiscard]] std::vector<std::shared_ptr<AssessmentFile>> visibleReportFiles(const Report& report);
// The ids of the files attached to the report itself.
[[nodiscard]] std::set<std::string> reportFileIds(const Report& report);

// Only the report's own files can be removed; its assessment's cannot.
[[nodiscard]] bool isRemovableReportFile(const Report& report, const AssessmentFile& file);

// A report attaches jpg, jpeg, png, gif, webp, bmp, tiff and svg (any case) as images and everything else, HEIC and
// files without an extension included, as documents.
[[nodiscard]] bool isReportImageExtension(const std::optional<std::string>& extension);

// What the lane remembers of its width split for the workspace's life.
struct ReportFilesSplitMemory {
  bool sized = false;
  bool userResized = false;
  bool sizedWithFiles = false;
  // The files pane's minimum share last set; none before the first sizing.
  std::optional<double> minimum;
};

// A sizing to apply after the frame: the files pane's minimum share and, when set, its share (the report pane
// gets the rest).
struct ReportFilesSplitSizing {
  double minimum = 0;
  std::optional<double> share;

  bool operator==(const ReportFilesSplitSizing&) const = default;
};

// The files pane keeps 56 px but never more than a fifth as its minimum, and takes 240 px up to a fifth while
// files are listed (a fifth without files); the share is set at the first layout and whenever the lane gains or
// loses its files, never after the user dragged the divider. None when nothing changes; `memory` is updated when
// a sizing is given. `available` is the split's width without its divider.
[[nodiscard]] std::optional<ReportFilesSplitSizing> reportFilesSplitSizing(ReportFilesSplitMemory& memory,
                                                                           bool hasFiles, double available);

// "1 file failed to upload." / "<n> files failed to upload."
[[nodiscard]] std::string reportFilesFailedText(std::size_t failed);
// "1 file added to report." / "<n> files added to report."
[[nodiscard]] std::string reportFilesAddedText(std::size_t added);
// `Remove "<name>" from the report?`, "this file" for a blank name.
[[nodiscard]] std::string removeReportFileQuestion(const std::optional<std::string>& name);
// A dropped file over the upload limit is skipped before any of it is read: "<name> is too large (<size> >
// 50.0 MB)"; none for a file within the limit.
[[nodiscard]] std::optional<std::string> oversizedReportFileText(std::string_view name, std::int64_t bytes);

}  // namespace tessarel
