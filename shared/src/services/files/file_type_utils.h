#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/src/theme/color.h"

namespace tessarel {

// The closed set of file kinds, in presentation order.
enum class SupportedFileType {
  pdf,
  xlsx,
  xls,
  csv,
  docx,
  doc,
  image,
  audio,
  markdown,
  msg,
  html,
  cad,
  bim,
  unsupported
};

// "SupportedFileType.pdf" and so on.
[[nodiscard]] std::string toString(SupportedFileType type);

// How a file's kind is detected and presented. Pure functions; any thread.
class FileTypeUtils {
 public:
  // A specific MIME type wins; a generic or missing one defers to the key's extension, then to the name's, and
  // falls back to the MIME type's own kind ("text/plain" gives markdown).
  [[nodiscard]] static SupportedFileType detect(const std::optional<std::string>& fileName,
                                                const std::optional<std::string>& mimeType,
                                                const std::optional<std::string>& s3Key);
  // The MIME table by the media type (before ";", trimmed, lower-cased); unsupported when absent or unknown.
  [[nodiscard]] static SupportedFileType fromMimeType(const std::optional<std::string>& mimeType);
  // The extension table by the text after the last "." of the whole string; unsupported without a ".".
  [[nodiscard]] static SupportedFileType fromS3Key(const std::optional<std::string>& key);
  [[nodiscard]] static SupportedFileType fromExtension(std::string_view extension);
  // "text/plain" and "application/octet-stream", by media type; false for an absent or empty string.
  [[nodiscard]] static bool isGenericMimeType(const std::optional<std::string>& mimeType);

  [[nodiscard]] static std::string fileTypeLabel(SupportedFileType type);
  // The icon by role, as a code point of the line-icon font; kinds of one role share it.
  [[nodiscard]] static char32_t fileTypeIcon(SupportedFileType type);
  // The palette hue of the kind (the 500 shades).
  [[nodiscard]] static Color fileTypeColor(SupportedFileType type);
};

}  // namespace tessarel
