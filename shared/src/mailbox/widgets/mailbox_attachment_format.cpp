/*
 * Turns a byte count into the size text of an attachment and picks the icon asset for its file
 * type, where a table of extensions is tried before parts of the content type; the functions keep
 * no changing state.
 */
#include "shared/src/mailbox/widgets/mailbox_attachment_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

constexpr std::int64_t kKibi = 1024;
constexpr std::int64_t kMebi = 1024 * 1024;

// printf rounds an exact half to even; sizes round it away from zero, so 1,280 bytes read 1.3 KB.
std::string fixed(double value, int decimals) {
  const double scale = decimals == 0 ? 1.0 : 10.0;
  const double rounded = std::round(value * scale) / scale;
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.*f", decimals, rounded);
  return text.data();
}

std::string lower(std::string_view text) {
  std::string out(text);
  // std::tolower() is undefined for negative values other than EOF, so each byte goes in as
  // unsigned char.
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// An initializer_list does not own its array; these arrays last because they are initialised as
// part of a static table.
struct ExtensionKind {
  std::string_view kind;
  std::initializer_list<std::string_view> extensions;
};

std::string_view kindOfExtension(std::string_view extension) {
  static const std::array<ExtensionKind, 10> table{{
      {"pdf", {"pdf"}},
      {"doc", {"doc", "docx", "rtf", "odt"}},
      {"excel", {"xls", "xlsx", "csv", "tsv", "ods"}},
      {"power_point", {"ppt", "pptx", "odp"}},
      {"image", {"jpg", "jpeg", "png", "gif", "bmp", "svg", "webp", "heic", "heif", "avif", "tiff"}},
      {"audio", {"mp3", "wav", "ogg", "m4a", "aac", "flac"}},
      {"video", {"mp4", "mov", "avi", "mkv", "webm", "wmv"}},
      {"zip", {"zip", "rar", "7z", "tar", "gz", "bz2"}},
      {"text", {"txt", "md", "log"}},
      {"code", {"js",  "ts", "json", "html",  "css", "xml", "java", "kt", "py",  "c",
                "cpp", "h",  "cs",   "swift", "go",  "rb",  "php",  "sh", "yml", "yaml"}},
  }};
  // An empty result means unknown and sends the caller on to the content type.
  if (extension.empty()) return {};
  for (const ExtensionKind& entry : table) {
    if (std::ranges::find(entry.extensions, extension) != entry.extensions.end()) return entry.kind;
  }
  return {};
}

// The order decides: "text/csv" is caught as text, and the csv test is only met by types such as
// "application/csv".
std::string_view kindOfContentType(const std::string& type) {
  const auto has = [&type](std::string_view part) { return type.find(part) != std::string::npos; };
  if (type == "application/pdf") return "pdf";
  if (type.starts_with("image/")) return "image";
  if (type.starts_with("audio/")) return "audio";
  if (type.starts_with("video/")) return "video";
  if (type.starts_with("text/")) return "text";
  if (has("zip") || has("compressed")) return "zip";
  if (has("msword") || has("wordprocessingml")) return "doc";
  if (has("spreadsheetml") || has("excel") || has("csv")) return "excel";
  if (has("presentationml") || has("powerpoint")) return "power_point";
  return "default";
}

}  // namespace

// Unit and decimals are picked before rounding: 10,239 bytes reads "10.0 KB", 10,240 reads "10 KB"
// and 1,048,575 reads "1024 KB".
std::string formatMailboxBytes(std::int64_t bytes) {
  if (bytes < 1) return {};
  if (bytes >= kMebi) {
    return fixed(static_cast<double>(bytes) / static_cast<double>(kMebi), bytes < 10 * kMebi ? 1 : 0) + " MB";
  }
  if (bytes < kKibi) return std::to_string(bytes) + " B";
  return fixed(static_cast<double>(bytes) / static_cast<double>(kKibi), bytes < 10 * kKibi ? 1 : 0) + " KB";
}

std::string mailboxFileTypeIconAsset(const std::string& contentType, const std::string& fileName) {
  const std::string_view name = trimText(fileName);
  const auto dot = name.rfind('.');
  // Only what follows the last dot counts: "a.tar.gz" gives "gz" and so the zip icon. "README" and
  // "notes." give an empty extension and fall to the content type, which always yields a kind.
  const std::string extension = dot == std::string_view::npos ? std::string() : lower(name.substr(dot + 1));
  std::string_view kind = kindOfExtension(extension);
  if (kind.empty()) kind = kindOfContentType(lower(contentType));
  return "assets/mailbox/ic_file_" + std::string(kind) + ".svg";
}

}  // namespace tessarel
