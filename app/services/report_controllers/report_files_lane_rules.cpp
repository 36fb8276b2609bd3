/*
 * Decides what the files lane lists, which files can be removed, how an extension is classed, how
 * wide the files pane is and what the messages say. The functions read the report passed in and
 * keep nothing between calls. The one lasting state is the split memory, which the caller owns and
 * hands to each sizing, so the same object must be passed throughout the lane's life.
 */
#include "app/services/report_controllers/report_files_lane_rules.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <map>

#include "app/services/providers/file_validation_helper.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/report.h"
#include "shared/src/storage/base_upload_service.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// Kept in lower case because the lookup folds the extension before comparing.
constexpr std::array<std::string_view, 8> kImageExtensions = {"jpg",  "jpeg", "png",  "gif",
                                                              "webp", "bmp",  "tiff", "svg"};
constexpr double kMinimumPixels = 56;
constexpr double kWithFilesPixels = 240;
constexpr double kMostShare = 0.2;

std::string counted(std::size_t count, const std::string& rest) {
  return std::to_string(count) + (count == 1 ? " file " : " files ") + rest;
}

}  // namespace

std::vector<std::shared_ptr<AssessmentFile>> visibleReportFiles(const Report& report) {
  std::vector<std::shared_ptr<AssessmentFile>> listed;
  // Maps an id to its index in the list, so a later file with the same id replaces the entry
  // without moving it: assessment files a, b and report files b, c give a, b, c, with b taken from
  // the report.
  std::map<std::string, std::size_t> placeOf;
  const auto add = [&listed, &placeOf](const std::shared_ptr<AssessmentFile>& file) {
    if (!file) return;
    const std::string id = file->id.value_or("");
    if (const auto found = placeOf.find(id); found != placeOf.end()) {
      listed[found->second] = file;
      return;
    }
    placeOf.emplace(id, listed.size());
    listed.push_back(file);
  };
  if (report.assessment) {
    for (const auto& file : report.assessment->files) add(file);
  }
  for (const auto& file : report.files) add(file);
  return listed;
}

std::set<std::string> reportFileIds(const Report& report) {
  std::set<std::string> ids;
  for (const auto& file : report.files) {
    if (file && file->id) ids.insert(*file->id);
  }
  return ids;
}

bool isRemovableReportFile(const Report& report, const AssessmentFile& file) {
  return std::any_of(report.files.begin(), report.files.end(),
                     [&file](const std::shared_ptr<AssessmentFile>& own) { return own && own->id == file.id; });
}

bool isReportImageExtension(const std::optional<std::string>& extension) {
  if (!extension) return false;
  // The ASCII folding does not depend on the locale. It returns a new buffer, which is copied and
  // then freed.
  gchar* lower = g_ascii_strdown(extension->c_str(), -1);
  const std::string folded = lower;
  g_free(lower);
  return std::find(kImageExtensions.begin(), kImageExtensions.end(), folded) != kImageExtensions.end();
}

std::optional<ReportFilesSplitSizing> reportFilesSplitSizing(ReportFilesSplitMemory& memory, bool hasFiles,
                                                             double available) {
  // Without a width there is nothing to divide by; the memory stays untouched, so the first real
  // layout still counts as the first sizing.
  if (available <= 0) return std::nullopt;
  // At 1000 px the minimum is 56 / 1000 = 0.056; at 200 px the quotient 0.28 is cut to 0.2.
  const double minimum = std::clamp(kMinimumPixels / available, 0.0, kMostShare);
  // With files, 2000 px gives 240 / 2000 = 0.12, while 1000 px gives 0.24, cut to 0.2. The minimum
  // is the lower bound, so the share cannot fall below it.
  const double target = hasFiles ? std::clamp(kWithFilesPixels / available, minimum, kMostShare) : kMostShare;
  // A dragged divider blocks the share but not the minimum, which still follows the width.
  const bool applyShare = !memory.userResized && !(memory.sized && hasFiles == memory.sizedWithFiles);
  if (memory.minimum == minimum && !applyShare) return std::nullopt;
  memory.sized = true;
  memory.sizedWithFiles = hasFiles;
  memory.minimum = minimum;
  return ReportFilesSplitSizing{minimum, applyShare ? std::optional<double>(target) : std::nullopt};
}

std::string reportFilesFailedText(std::size_t failed) { return counted(failed, "failed to upload."); }

std::string reportFilesAddedText(std::size_t added) { return counted(added, "added to report."); }

std::string removeReportFileQuestion(const std::optional<std::string>& name) {
  const std::string shown = name && !trimText(*name).empty() ? *name : "this file";
  return "Remove \"" + shown + "\" from the report?";
}

std::optional<std::string> oversizedReportFileText(std::string_view name, std::int64_t bytes) {
  if (bytes <= FileValidationHelper::kMaxBytes) return std::nullopt;
  return std::string(name) + " is too large (" + BaseUploadService::formatFileSize(bytes) + " > " +
         BaseUploadService::formatFileSize(FileValidationHelper::kMaxBytes) + ")";
}

}  // namespace tessarel
