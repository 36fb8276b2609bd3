#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/src/services/files/file_type_utils.h"

namespace tessarel {

struct MsgAttachment;
struct MsgPreview;

// What the e-mail viewer shows of a preview, without a window. Pure.
struct MsgPreviewDisplay {
  // The subject line: the subject, or "(No subject)" in italics when there is neither subject nor header row; none
  // when the subject is empty but header rows are shown.
  struct SubjectLine {
    std::string text;
    bool placeholder = false;
    bool operator==(const SubjectLine&) const = default;
  };

  // "From:", "To:", "CC:" and "Date:" with their values, each only when its value is not empty.
  [[nodiscard]] static std::vector<std::pair<std::string, std::string>> headerRows(const MsgPreview& preview);
  [[nodiscard]] static std::optional<SubjectLine> subjectLine(const MsgPreview& preview);
  // "" below 1 byte, "1023 B", "1.0 KB", "1.5 MB", "1.0 GB": one decimal, rounded.
  [[nodiscard]] static std::string humanSize(std::int64_t size);
  // The kind by the extension after the name's last dot (when it is not the last character and the kind is
  // known), else by the content type.
  [[nodiscard]] static SupportedFileType detectType(const MsgAttachment& attachment);
  // "Attachments (2)".
  [[nodiscard]] static std::string attachmentsHeading(std::size_t count);
};

}  // namespace tessarel
