/*
 * Turns a file's name, status and the file count into the texts and icon roles of the panel. For
 * the icon, `iconToken` takes the extension from the name and `iconFor` maps it to a role. The
 * delete text extends the page navigator's question.
 */
#include "app/services/assessment_files/file_list_panel_rules.h"

#include "app/services/assessment_files/page_navigator_rules.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/utils/ascii_lower_case.h"

namespace tessarel {

std::string FileListPanelRules::titleText(const std::string& title, std::size_t fileCount) {
  return title + " (" + std::to_string(fileCount) + ")";
}

std::optional<FileStatusLine> FileListPanelRules::statusLine(std::optional<ProcessingStatus> status) {
  // Success leaves here, so the default below covers only the other unlisted statuses; they get a
  // line with no mark and no text, which is not the same as no line.
  if (!status || *status == ProcessingStatus::succeeded) return std::nullopt;
  switch (*status) {
    case ProcessingStatus::queued:
    case ProcessingStatus::inPreProcessing:
    case ProcessingStatus::inProgress:
      return FileStatusLine{FileStatusLine::Mark::progress, "Processing"};
    case ProcessingStatus::indexing:
      return FileStatusLine{FileStatusLine::Mark::progress, "Indexing"};
    case ProcessingStatus::summarizing:
      return FileStatusLine{FileStatusLine::Mark::progress, "Summarizing"};
    case ProcessingStatus::errored:
      return FileStatusLine{FileStatusLine::Mark::error, "Error"};
    default:
      return FileStatusLine{};
  }
}

std::optional<std::string> FileListPanelRules::iconToken(const AssessmentFile& file) {
  if (!file.name) return std::nullopt;
  // Only the last dot counts: "scan.tar.GZ" gives "gz", ".pdf" gives "pdf", and "README" and
  // "notes." give none.
  const std::size_t dot = file.name->rfind('.');
  if (dot == std::string::npos || dot + 1 == file.name->size()) return std::nullopt;
  return lowerCaseAscii(std::string_view(*file.name).substr(dot + 1));
}

FileRowIcon FileListPanelRules::iconFor(const std::optional<std::string>& token) {
  if (!token) return FileRowIcon::genericFile;
  // Lower-cased here as well, since a caller may pass a token that did not come from `iconToken`.
  const std::string lower = lowerCaseAscii(*token);
  if (lower == "pdf") return FileRowIcon::document;
  for (const char* archive : {"zip", "7z", "tar", "gz", "tgz", "rar"}) {
    if (lower == archive) return FileRowIcon::archive;
  }
  if (lower == "xls" || lower == "xlsx") return FileRowIcon::spreadsheet;
  if (lower == "jpg" || lower == "jpeg" || lower == "png") return FileRowIcon::image;
  return FileRowIcon::genericFile;
}

std::string FileListPanelRules::deleteMessage(const AssessmentFile& file) {
  return PageNavigatorRules::deleteQuestion(file) + "\n\nThis action cannot be undone.";
}

}  // namespace tessarel
