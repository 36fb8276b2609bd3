#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel {

class AssessmentFile;

using PickableFiles = std::vector<std::shared_ptr<AssessmentFile>>;

// The record's name trimmed; else the last "/" piece of its stored key trimmed; else "Untitled file".
[[nodiscard]] std::string assessmentFileDisplayName(const AssessmentFile& file);

// The search text as it is matched: trimmed and case-folded; empty is no query.
[[nodiscard]] std::string existingFileQueryOf(std::string_view text);

// The files of one assessment, as the assessment file picker lists them.
struct AssessmentFileGroup {
  std::string assessmentId;
  std::string assessmentName;
  PickableFiles files;
};

// The loaded files grouped by assessment: files without an assessment id and excluded ids left out; with a query
// (existingFileQueryOf) only files whose group name or display name contains it; empty groups dropped; groups and
// their files sorted by name without regard to case. A group is named by its first file's assessment name, or
// "Assessment".
[[nodiscard]] std::vector<AssessmentFileGroup> buildAssessmentFileGroups(const PickableFiles& files,
                                                                         const std::set<std::string>& excludedFileIds,
                                                                         const std::string& query);

// "1 file", "3 files".
[[nodiscard]] std::string assessmentFileCountText(std::size_t count);

// The stored size and the content type, joined by " | "; empty when the file has neither.
[[nodiscard]] std::string assessmentFileSubtitle(const AssessmentFile& file);

// A section the user opened or closed stays so (`remembered`, by assessment id); any other is open when it is the
// only one or a query is active.
[[nodiscard]] bool assessmentFileSectionExpanded(const std::map<std::string, bool>& remembered,
                                                 const std::string& assessmentId, std::size_t groupCount,
                                                 bool hasQuery);

// "Attach files" with nothing selected, else "Attach <count>".
[[nodiscard]] std::string attachFilesLabel(std::size_t selectedCount);

// The loaded files whose id is selected, each id once, in list order, whether the query shows them or not.
[[nodiscard]] PickableFiles confirmedAssessmentFiles(const PickableFiles& loaded,
                                                     const std::set<std::string>& selectedIds);

// The recordings that can be picked: not excluded and with a transcript, newest first (a missing creation time
// counts as the start of 1970).
[[nodiscard]] PickableFiles pickableRecords(const PickableFiles& records, const std::set<std::string>& excludedFileIds);

// The creation date in the locale's medium form, in `zone` (empty: the default locale and the system's zone), the
// stored size and "Summary" when the recording has one, joined by " | "; absent parts are left out.
[[nodiscard]] std::string recordSubtitle(const AssessmentFile& record, const std::string& locale = {},
                                         const std::string& zone = {});

}  // namespace tessarel
