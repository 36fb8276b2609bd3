#pragma once

#include <optional>
#include <string>

#include "shared/src/models/processing_status.h"

namespace tessarel {

class AssessmentFile;

// A row's icon, by role.
enum class FileRowIcon { document, archive, spreadsheet, image, genericFile };

// The line under a row's name while its file is being processed or after it failed.
struct FileStatusLine {
  enum class Mark { none, progress, error };
  Mark mark = Mark::none;
  std::string text;  // empty, with no mark, for statuses that say nothing
  bool operator==(const FileStatusLine&) const = default;
};

// The file list panel's decisions that need no window. Pure functions.
struct FileListPanelRules {
  // Rows at least this wide show the download and delete buttons; narrower ones the "File actions" menu.
  static constexpr double kActionButtonsFrom = 220;
  static constexpr const char* kEmptyText = "No files uploaded";

  // `title` + " (" + count + ")".
  [[nodiscard]] static std::string titleText(const std::string& title, std::size_t fileCount);
  // None for an absent or succeeded status.
  [[nodiscard]] static std::optional<FileStatusLine> statusLine(std::optional<ProcessingStatus> status);
  // The row takes its icon token from the file name's extension, lower-cased: stored content types are media
  // types ("application/pdf"), which the extension table never matches. None without a name or an extension.
  [[nodiscard]] static std::optional<std::string> iconToken(const AssessmentFile& file);
  [[nodiscard]] static FileRowIcon iconFor(const std::optional<std::string>& token);
  [[nodiscard]] static bool showsActionButtons(double rowWidth) { return rowWidth >= kActionButtonsFrom; }
  // The question, a blank line and "This action cannot be undone.", with "this file" for a file without a name.
  [[nodiscard]] static std::string deleteMessage(const AssessmentFile& file);
};

}  // namespace tessarel
