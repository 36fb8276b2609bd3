#pragma once

// Files of a tender by their indexing status, for the rules that read only status, name and deletion.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/assessment_file.h"
#include "shared/src/utils/date_time.h"

namespace tessarel::test {

inline std::shared_ptr<AssessmentFile> tenderFile(std::optional<ProcessingStatus> status,
                                                  std::optional<std::string> name = "drawing.pdf",
                                                  bool deleted = false) {
  auto file = std::make_shared<AssessmentFile>(nullptr, "f", std::move(name));
  file->status = status;
  if (deleted) file->deletedAt = DateTime::parse("2026-01-01T00:00:00Z");
  return file;
}

inline std::vector<std::shared_ptr<AssessmentFile>> tenderFiles(
    const std::vector<std::optional<ProcessingStatus>>& statuses) {
  std::vector<std::shared_ptr<AssessmentFile>> files;
  for (const auto& status : statuses) files.push_back(tenderFile(status));
  return files;
}

}  // namespace tessarel::test
