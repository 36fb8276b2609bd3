/*
 * Turns a parsed e-mail preview into the texts its viewer shows: header rows, subject line,
 * attachment sizes, kinds and heading. The functions keep no state, and subjectLine relies on
 * headerRows to decide whether a placeholder is needed.
 */
#include "app/services/assessment_files/msg_preview_display.h"

#include "shared/src/models/msg_preview.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

std::vector<std::pair<std::string, std::string>> MsgPreviewDisplay::headerRows(const MsgPreview& preview) {
  std::vector<std::pair<std::string, std::string>> rows;
  // The array fixes the order of the rows. It points at the preview's strings, and only the
  // non-empty ones are copied into the result.
  const std::pair<const char*, const std::string*> fields[] = {
      {"From:", &preview.from}, {"To:", &preview.to}, {"CC:", &preview.cc}, {"Date:", &preview.date}};
  for (const auto& [label, value] : fields) {
    if (!value->empty()) rows.emplace_back(label, *value);
  }
  return rows;
}

std::optional<MsgPreviewDisplay::SubjectLine> MsgPreviewDisplay::subjectLine(const MsgPreview& preview) {
  if (!preview.subject.empty()) return SubjectLine{preview.subject, false};
  // The placeholder is for a preview with nothing else to show; one filled "From:" value is enough
  // to leave the subject line out.
  if (headerRows(preview).empty()) return SubjectLine{"(No subject)", true};
  return std::nullopt;
}

// Units step by 1024, with the boundary itself in the larger unit: 1023 gives "1023 B", 1024 gives
// "1.0 KB" and 1536 gives "1.5 KB". Zero and negative sizes give an empty text.
std::string MsgPreviewDisplay::humanSize(std::int64_t size) {
  if (size < 1) return "";
  if (size < 1024) return std::to_string(size) + " B";
  if (size < 1024 * 1024) return formatFixed(static_cast<double>(size) / 1024, 1) + " KB";
  if (size < 1024LL * 1024 * 1024) return formatFixed(static_cast<double>(size) / (1024 * 1024), 1) + " MB";
  return formatFixed(static_cast<double>(size) / (1024.0 * 1024 * 1024), 1) + " GB";
}

SupportedFileType MsgPreviewDisplay::detectType(const MsgAttachment& attachment) {
  const std::size_t dot = attachment.name.rfind('.');
  // A name ending in a dot has no extension to look up, so it goes straight to the content type.
  if (dot != std::string::npos && dot + 1 < attachment.name.size()) {
    const SupportedFileType byExtension = FileTypeUtils::fromExtension(attachment.name.substr(dot + 1));
    // An unknown extension does not settle the matter; the content type still gets its say.
    if (byExtension != SupportedFileType::unsupported) return byExtension;
  }
  return FileTypeUtils::fromMimeType(attachment.contentType);
}

std::string MsgPreviewDisplay::attachmentsHeading(std::size_t count) {
  return "Attachments (" + std::to_string(count) + ")";
}

}  // namespace tessarel
