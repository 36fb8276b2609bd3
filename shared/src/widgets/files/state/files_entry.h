#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "shared/src/utils/date_time.h"
#include "shared/src/widgets/files/state/folder_item.h"

namespace tessarel {

class AssessmentFile;
class AssessmentImage;
class S3Object;

// One file or image a files browser shows. An immutable value built by its host; the browser only reads it.
struct FilesEntry {
  std::variant<std::shared_ptr<AssessmentFile>, std::shared_ptr<AssessmentImage>> item;
  std::optional<std::string> ownerLabel;
  bool ownerIsChild = false;
  // Replaces the record's id, for hosts that list one record under several owners.
  std::optional<std::string> customId;

  [[nodiscard]] const AssessmentFile* file() const;
  [[nodiscard]] const AssessmentImage* image() const;
  [[nodiscard]] const S3Object* storedObject() const;

  // `customId`, else the record's id, else a text unique to the record object while it lives.
  [[nodiscard]] std::string id() const;
  // The record's name, else the last "/" piece of its stored key, else "Unnamed file" or "Unnamed image".
  [[nodiscard]] std::string name() const;
  [[nodiscard]] std::optional<std::string> description() const;
  [[nodiscard]] std::optional<std::string> s3Key() const;
  [[nodiscard]] bool isImage() const;
  [[nodiscard]] std::optional<DateTime> createdAt() const;
  [[nodiscard]] std::optional<std::int64_t> size() const;
  // Every blank-separated term of the query occurs, ignoring case, in the name, path, description or summary.
  [[nodiscard]] bool matchesSearch(const std::string& query) const;
};

struct FilesSection {
  std::optional<std::string> title;  // without one the entries show without a header
  std::vector<FilesEntry> entries;
};

// Everything a files browser shows at one level.
struct FilesData {
  std::vector<FolderItem> folders;
  std::vector<FilesSection> sections;
  // The search scope when present: every entry reachable from this level, sub-folders included.
  std::optional<std::vector<FilesEntry>> allEntries;
  // Top level first; the last one is the current level.
  std::vector<FolderItem> breadcrumbs;

  // No folders and no entry in any section; the search scope and breadcrumbs play no part.
  [[nodiscard]] bool isEmpty() const;
};

// The feature switches of one browser.
struct FilesCapabilities {
  bool canUpload = false;
  bool canDelete = false;
  bool canShare = false;
  bool canReindex = false;
  bool showFolders = false;
  bool canSearch = false;
  bool canToggleViewMode = false;
  bool canSort = false;
  bool showInspector = false;
  bool showStats = false;
  // Absent: every entry may be deleted.
  std::function<bool(const FilesEntry&)> canDeleteEntry;

  [[nodiscard]] bool mayDelete(const FilesEntry& entry) const;
};

struct FilesEmptyStateConfig {
  std::string title;
  std::string message;
  std::string uploadLabel = "Upload files";
  std::string dropHint = "Drag and drop files here, or click to browse";
  std::optional<std::string> hint;
  double maxWidth = 720;
  double padding = 32;  // on every side
};

// The text of BaseUploadService::formatFileSize; none for a missing count.
[[nodiscard]] std::optional<std::string> formatFileSize(std::optional<std::int64_t> bytes);

}  // namespace tessarel
