#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel {
class AssessmentFile;
class AssessmentImage;
class LineItem;
}  // namespace tessarel

namespace cadix {

// Who owns a row of a file list; never on the wire.
enum class ProjectFileOwnerKind { project, task, dailyLog };

// The stored document or image of a row.
using ProjectFile = std::variant<std::shared_ptr<tessarel::AssessmentFile>, std::shared_ptr<tessarel::AssessmentImage>>;

// One row of every hub file list: a project's own files, its issues' attachments and its daily logs' files.
struct ProjectFileEntry {
  ProjectFile file;
  // "Project", "Task: " and the issue's name, "Daily Log: " and a date, or "Daily Log".
  std::string groupLabel;
  // The owning issue of a `task` row, else null.
  std::shared_ptr<tessarel::LineItem> lineItem;
  ProjectFileOwnerKind ownerKind = ProjectFileOwnerKind::project;
  // The project's, the issue's or the daily log's id; none for a daily log that came without one.
  std::optional<std::string> ownerId;

  // The record's name, else its stored object's whole key, else "Unnamed file" ("Unnamed image"); "Unnamed"
  // without a record. Only a missing name falls back: an empty one stays empty.
  [[nodiscard]] std::string name() const;
};

// "Task: " and the issue's name, "Unnamed" without one.
[[nodiscard]] std::string taskGroupLabel(const tessarel::LineItem& issue);
// "Daily Log: 7 Mar 2025" from a "loggedAt" that parses as a date-time, the date as it was written (the UTC date of a
// time with a zone, the local date of one without); "Daily Log" for anything else, absent included.
[[nodiscard]] std::string dailyLogGroupLabel(const tessarel::Json* loggedAt);

// One `task` row per attachment of the issue, in order.
void appendTaskRows(std::vector<ProjectFileEntry>& rows, const std::shared_ptr<tessarel::LineItem>& issue);
// By display name in lower case, code unit by code unit; equal names keep no defined order.
void sortByDisplayName(std::vector<ProjectFileEntry>& rows);

}  // namespace cadix
