/*
 * Sorts files into kinds and gives each kind its name, label, icon and colour, all from one table.
 * Detection compares a lower-cased MIME type or extension with the rows' lists for an exact match.
 * Presentation goes the other way, from a kind straight to its row by position. detect() joins the
 * two searches and decides which one wins. The table is constant, so calls share no changing
 * state.
 */
#include "shared/src/services/files/file_type_utils.h"

#include <array>
#include <initializer_list>

#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// A row only points at its text and lists. The lists' backing arrays last as long as the static
// table because its rows are initialised in place; a row built from braced lists in a local
// variable would leave any copy of it dangling.
struct KindRow {
  SupportedFileType type;
  const char* name;
  const char* label;
  char32_t icon;
  std::uint32_t argb;
  std::initializer_list<std::string_view> extensions;
  std::initializer_list<std::string_view> mimeTypes;
};

// Line-icon glyphs by role: document, spreadsheet, generic file, image, audio, mail, code, drawing, model.
const std::array<KindRow, 14>& kinds() {
  // Rows stand in the order of SupportedFileType, since rowOf() uses the enum's value as the
  // index. A kind added to the enum needs its row at the same position, or later kinds would show
  // another's label, icon and colour. The searches take the first match, so a MIME type or
  // extension belongs in one row.
  static const std::array<KindRow, 14> table = {{
      {SupportedFileType::pdf, "pdf", "PDF", U'\uE0CC', 0xFFF44336, {"pdf"}, {"application/pdf"}},
      {SupportedFileType::xlsx,
       "xlsx",
       "Excel",
       U'\uE0E9',
       0xFF4CAF50,
       {"xlsx"},
       {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"}},
      {SupportedFileType::xls, "xls", "Excel (Legacy)", U'\uE0E9', 0xFF4CAF50, {"xls"}, {"application/vnd.ms-excel"}},
      {SupportedFileType::csv, "csv", "CSV", U'\uE0E9', 0xFF4CAF50, {"csv"}, {"text/csv", "application/csv"}},
      {SupportedFileType::docx,
       "docx",
       "Word",
       U'\uE0C0',
       0xFF2196F3,
       {"docx"},
       {"application/vnd.openxmlformats-officedocument.wordprocessingml.document"}},
      {SupportedFileType::doc, "doc", "Word (Legacy)", U'\uE0C0', 0xFF2196F3, {"doc"}, {"application/msword"}},
      {SupportedFileType::image,
       "image",
       "Image",
       U'\uE0F6',
       0xFF9C27B0,
       {"jpg", "jpeg", "png", "gif", "webp", "bmp", "tiff"},
       {"image/jpeg", "image/jpg", "image/png", "image/gif", "image/webp", "image/bmp", "image/tiff"}},
      {SupportedFileType::audio,
       "audio",
       "Audio",
       U'\uE118',
       0xFFFF9800,
       {"mp3", "wav", "flac", "ogg", "oga", "opus", "m4a", "aac", "amr", "3gp", "3gpp", "aif", "aiff", "caf", "wma",
        "mp4", "webm"},
       {"audio/mpeg", "audio/mp3", "audio/wav", "audio/x-wav", "audio/flac", "audio/ogg", "audio/mp4", "audio/x-m4a",
        "audio/amr", "audio/webm", "video/mp4", "video/webm"}},
      {SupportedFileType::markdown,
       "markdown",
       "Markdown",
       U'\uE0CC',
       0xFF009688,
       {"md", "markdown", "txt"},
       {"text/markdown", "text/x-markdown", "text/plain"}},
      {SupportedFileType::msg, "msg", "Email", U'\uE10F', 0xFF3F51B5, {"msg"}, {"application/vnd.ms-outlook"}},
      {SupportedFileType::html,
       "html",
       "HTML",
       U'\uE0C3',
       0xFF00BCD4,
       {"html", "htm"},
       {"text/html", "application/xhtml+xml"}},
      {SupportedFileType::cad,
       "cad",
       "CAD Drawing",
       U'\uE4F1',
       0xFFFFC107,
       {"dwg", "dxf"},
       {"image/vnd.dwg", "image/x-dwg", "application/acad", "application/x-acad", "application/dwg", "image/vnd.dxf",
        "application/dxf", "application/x-dxf"}},
      {SupportedFileType::bim,
       "bim",
       "BIM Model",
       U'\uE061',
       0xFF607D8B,
       {"ifc", "ifcxml", "ifczip"},
       {"application/ifc", "application/ifc+xml", "application/ifc+zip", "model/ifc", "model/ifc+xml",
        "model/ifc+zip"}},
      {SupportedFileType::unsupported, "unsupported", "File", U'\uE0C0', 0xFF9E9E9E, {}, {}},
  }};
  return table;
}

// The index is not checked, so the value must be a declared enumerator: pdf is 0 and reads the
// first row, unsupported is 13 and reads the last of the 14.
const KindRow& rowOf(SupportedFileType type) { return kinds()[static_cast<std::size_t>(type)]; }

std::string mediaType(const std::string& mime) {
  // Without a ";" find() gives npos and substr() keeps the whole string. "Text/HTML;
  // charset=utf-8" is cut to "Text/HTML" and comes out as "text/html".
  const std::string_view head = std::string_view(mime).substr(0, mime.find(';'));
  return lowerCaseAscii(trimText(head));
}

}  // namespace

std::string toString(SupportedFileType type) { return std::string("SupportedFileType.") + rowOf(type).name; }

SupportedFileType FileTypeUtils::fromMimeType(const std::optional<std::string>& mimeType) {
  if (!mimeType || mimeType->empty()) return SupportedFileType::unsupported;
  const std::string media = mediaType(*mimeType);
  // "video/mp4" and "video/webm" stand in the audio row, so they give audio.
  for (const KindRow& row : kinds()) {
    for (const std::string_view known : row.mimeTypes) {
      if (known == media) return row.type;
    }
  }
  return SupportedFileType::unsupported;
}

SupportedFileType FileTypeUtils::fromExtension(std::string_view extension) {
  // The extension comes without its dot: "PDF" finds the pdf row, ".pdf" finds none.
  const std::string lower = lowerCaseAscii(extension);
  for (const KindRow& row : kinds()) {
    for (const std::string_view known : row.extensions) {
      if (known == lower) return row.type;
    }
  }
  return SupportedFileType::unsupported;
}

SupportedFileType FileTypeUtils::fromS3Key(const std::optional<std::string>& key) {
  if (!key || key->empty()) return SupportedFileType::unsupported;
  const std::size_t dot = key->rfind('.');
  if (dot == std::string::npos) return SupportedFileType::unsupported;
  // For a key ending in "." the rest is empty, which matches no row. A dot in a folder name counts
  // too: "v1.2/readme" looks up "2/readme" and gives unsupported.
  return fromExtension(std::string_view(*key).substr(dot + 1));
}

bool FileTypeUtils::isGenericMimeType(const std::optional<std::string>& mimeType) {
  if (!mimeType || mimeType->empty()) return false;
  const std::string media = mediaType(*mimeType);
  // Of these two only "text/plain" has a row in the table, so it is the one type for which this
  // answer changes the course of detect().
  return media == "text/plain" || media == "application/octet-stream";
}

SupportedFileType FileTypeUtils::detect(const std::optional<std::string>& fileName,
                                        const std::optional<std::string>& mimeType,
                                        const std::optional<std::string>& s3Key) {
  const SupportedFileType byMime = fromMimeType(mimeType);
  // "text/plain" with the key "a/report.csv" passes this line and becomes csv by its key;
  // "application/pdf" returns here whatever the key says.
  if (byMime != SupportedFileType::unsupported && !isGenericMimeType(mimeType)) return byMime;
  if (const SupportedFileType byKey = fromS3Key(s3Key); byKey != SupportedFileType::unsupported) return byKey;
  // The name is read by the same last-dot rule as a key.
  if (const SupportedFileType byName = fromS3Key(fileName); byName != SupportedFileType::unsupported) return byName;
  // Reached with markdown for "text/plain", otherwise with unsupported.
  return byMime;
}

std::string FileTypeUtils::fileTypeLabel(SupportedFileType type) { return rowOf(type).label; }

char32_t FileTypeUtils::fileTypeIcon(SupportedFileType type) { return rowOf(type).icon; }

Color FileTypeUtils::fileTypeColor(SupportedFileType type) { return Color{rowOf(type).argb}; }

}  // namespace tessarel
