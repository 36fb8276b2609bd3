/*
 * Builds the rows of file lists, words their display names and group labels, and sorts them. A
 * row's name is worked out on demand from the record it holds, while its group label is stored
 * when the row is made.
 */
#include "hub/models/project_file_entry.h"

#include <algorithm>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/utils/local_date_time_fields.h"

namespace cadix {
namespace {

std::string rowName(const std::optional<std::string>& name, const std::shared_ptr<tessarel::S3Object>& stored,
                    const char* fallback) {
  if (name) return *name;
  return stored ? stored->key : fallback;
}

}  // namespace

std::string ProjectFileEntry::name() const {
  // Two checks are needed: the variant may hold the other type, and the pointer it holds may be
  // null. A null of either type ends at "Unnamed".
  if (const auto* document = std::get_if<std::shared_ptr<tessarel::AssessmentFile>>(&file); document && *document) {
    return rowName((*document)->name, (*document)->file, "Unnamed file");
  }
  if (const auto* image = std::get_if<std::shared_ptr<tessarel::AssessmentImage>>(&file); image && *image) {
    return rowName((*image)->name, (*image)->image, "Unnamed image");
  }
  return "Unnamed";
}

std::string taskGroupLabel(const tessarel::LineItem& issue) { return "Task: " + issue.name.value_or("Unnamed"); }

std::string dailyLogGroupLabel(const tessarel::Json* loggedAt) {
  if (!loggedAt || !loggedAt->is_string()) return "Daily Log";
  std::optional<tessarel::LocalDateTimeFields> fields;
  try {
    // Only a format error is turned into the plain label; another exception would pass through to
    // the caller.
    fields = tessarel::dateTimeFieldsAsRead(tessarel::DateTime::parse(loggedAt->get<std::string>()));
  } catch (const tessarel::DateFormatError&) {
    return "Daily Log";
  }
  if (!fields) return "Daily Log";
  // The day is printed without padding, so the 7th gives "7", not "07".
  return "Daily Log: " + std::to_string(fields->day) + " " + std::string(tessarel::shortMonthName(fields->month)) +
         " " + std::to_string(fields->year);
}

void appendTaskRows(std::vector<ProjectFileEntry>& rows, const std::shared_ptr<tessarel::LineItem>& issue) {
  if (!issue) return;
  // Built once, as the rows of one issue share the label, the issue pointer and the owner id.
  const std::string label = taskGroupLabel(*issue);
  for (const auto& attachment : issue->attachments) {
    rows.push_back(ProjectFileEntry{.file = attachment,
                                    .groupLabel = label,
                                    .lineItem = issue,
                                    .ownerKind = ProjectFileOwnerKind::task,
                                    .ownerId = issue->id});
  }
}

void sortByDisplayName(std::vector<ProjectFileEntry>& rows) {
  std::vector<std::pair<std::string, ProjectFileEntry>> keyed;
  keyed.reserve(rows.size());
  // Each name is computed once, not at every comparison. std::move is only a cast here, so
  // row.name() still reads an intact row before emplace_back moves it.
  for (ProjectFileEntry& row : rows) keyed.emplace_back(tessarel::lowerCaseAscii(row.name()), std::move(row));
  // Compares the lowered key alone: "b.pdf" and "A.pdf" come out as "A.pdf", "b.pdf". Being
  // stable, the sort leaves rows with equal keys in their incoming order.
  std::ranges::stable_sort(keyed, {}, &std::pair<std::string, ProjectFileEntry>::first);
  rows.clear();
  for (auto& [name, row] : keyed) rows.push_back(std::move(row));
}

}  // namespace cadix
