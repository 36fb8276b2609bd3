/*
 * A folder name, a container flag and a sub-folder name together say where the picker is; every
 * move changes them and empties the selection. `goBack` and `locationName` test them from the
 * innermost outwards: sub-folder, container, folder. `confirm` filters the caller's list by the
 * ticked ids and converts the matches with `pickedFileOf`.
 */
#include "app/services/assessment_files/file_picker_state.h"

#include <cstdio>

#include "app/services/assessment_files/page_navigator_rules.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/base_upload_service.h"
#include "shared/src/utils/local_date_time_fields.h"

namespace tessarel {

void FilePickerState::openFolder(std::string name, bool isAssessmentsContainer) {
  // Opening the container ignores `name` and drops any folder or sub-folder.
  if (isAssessmentsContainer) {
    assessmentsOpen_ = true;
    folder_.reset();
    subFolder_.reset();
  } else {
    folder_ = std::move(name);
  }
  selection_.clear();
}

void FilePickerState::openAssessmentSubFolder(std::string name) {
  subFolder_ = std::move(name);
  selection_.clear();
}

void FilePickerState::goBack() {
  // One level per call: from a sub-folder the first call shows the container and the second the
  // root. At the root only the selection is cleared.
  if (subFolder_) {
    subFolder_.reset();
  } else if (assessmentsOpen_) {
    assessmentsOpen_ = false;
  } else {
    folder_.reset();
  }
  selection_.clear();
}

void FilePickerState::toggle(const std::string& fileId) {
  // erase returns how many ids it removed; 0 means the file was not ticked, so it is added.
  if (!selection_.erase(fileId)) selection_.insert(fileId);
}

std::optional<std::string> FilePickerState::locationName() const {
  if (subFolder_) return std::string(kAssessmentsFolder) + " / " + *subFolder_;
  if (assessmentsOpen_) return std::string(kAssessmentsFolder);
  return folder_;
}

std::string FilePickerState::confirmLabel() const {
  if (selection_.empty()) return "Select";
  return "Select (" + std::to_string(selection_.size()) + ")";
}

std::vector<PickedFile> FilePickerState::confirm(
    const std::vector<std::shared_ptr<AssessmentFile>>& currentFiles) const {
  std::vector<PickedFile> picked;
  for (const std::shared_ptr<AssessmentFile>& file : currentFiles) {
    // Null entries are skipped, and a file without an id is looked up as "".
    if (file && selection_.contains(file->id.value_or(""))) picked.push_back(pickedFileOf(*file));
  }
  return picked;
}

PickedFile FilePickerState::pickedFileOf(const AssessmentFile& file) {
  PickedFile picked;
  picked.id = file.id.value_or("");
  picked.name = PageNavigatorRules::displayName(file);
  if (file.file) {
    picked.contentType = file.file->contentType.value_or("");
    picked.size = file.file->size.value_or(0);
  }
  return picked;
}

std::string FilePickerState::fileCountText(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " file" : " files");
}

std::string FilePickerState::subtitle(const AssessmentFile& file) {
  std::string size;
  if (file.file && file.file->size) size = BaseUploadService::formatFileSize(*file.file->size);
  std::string date;
  if (file.createdAt) {
    if (const std::optional<LocalDateTimeFields> fields = localDateTimeFields(*file.createdAt)) {
      char buffer[48];
      // The std::string supplies the terminated text that %s needs and lives until the call
      // returns. Hours and minutes are padded to two digits, the day is not: "Mar 5, 2024 09:07".
      std::snprintf(buffer, sizeof buffer, "%s %d, %d %02d:%02d", std::string(shortMonthName(fields->month)).c_str(),
                    fields->day, fields->year, fields->hour, fields->minute);
      date = buffer;
    }
  }
  if (!size.empty() && !date.empty()) return size + "  ·  " + date;
  return size.empty() ? date : size;
}

}  // namespace tessarel
