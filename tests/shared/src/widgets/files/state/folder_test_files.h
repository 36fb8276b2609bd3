/*
 * Turns short rows into shared file records and turns the results back into plain strings, so that
 * a folder test can compare whole lists at once and a failure prints readably.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/assessment_file.h"
#include "shared/src/storage/user_files_api.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/widgets/files/state/folder_item.h"

// Small user-file lists for the folder tests, and their folders as one line each.
namespace tessarel::test {

// The member order matters: tests fill rows by position and leave off the tail, and what is left
// off stays absent rather than empty.
struct FileRow {
  std::string id;
  std::optional<std::string> path;
  std::optional<std::string> assessmentId;
  std::optional<std::string> assessmentName;
  std::optional<DateTime> createdAt;
};

inline AssessmentFileList filesOf(const std::vector<FileRow>& rows) {
  AssessmentFileList files;
  for (const FileRow& row : rows) {
    // There is no stored object behind the record, and the name follows from the id: "a" becomes
    // "a.pdf".
    auto file = std::make_shared<AssessmentFile>(nullptr, row.id, row.id + ".pdf");
    file->path = row.path;
    file->assessmentId = row.assessmentId;
    file->assessmentName = row.assessmentName;
    file->createdAt = row.createdAt;
    files.push_back(std::move(file));
  }
  return files;
}

inline std::vector<std::string> idsOf(const AssessmentFileList& files) {
  std::vector<std::string> ids;
  // A file without an id still takes its place in the list, as "?".
  for (const auto& file : files) ids.push_back(file->id.value_or("?"));
  return ids;
}

// "name:count:ids" per folder, "+" marking the container.
inline std::vector<std::string> describe(const std::vector<FolderItem>& folders) {
  std::vector<std::string> lines;
  for (const FolderItem& folder : folders) {
    std::string ids;
    for (const std::string& id : idsOf(folder.files)) ids += (ids.empty() ? "" : ",") + id;
    // The count comes from the folder's own field, not from the ids listed after it, so a folder
    // whose count and files disagree shows up. Two files "a" and "c" in "Plans" read
    // "Plans:2:a,c".
    lines.push_back((folder.isAssessmentsContainer ? "+" : "") + folder.name + ":" + std::to_string(folder.fileCount) +
                    ":" + ids);
  }
  return lines;
}

}  // namespace tessarel::test
