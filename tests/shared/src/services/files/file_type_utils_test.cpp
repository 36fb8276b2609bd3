/*
 * Pins how a file's kind is derived from its name, MIME type and storage key, and what the
 * interface shows for each kind. Detection takes three optional inputs: a specific MIME type
 * decides at once, while a generic or unknown one leaves the choice to the extensions. The generic
 * types are tested separately, since they determine which path detection takes. The last test
 * compares the text, label, icon and colour of the listed kinds with a fixed table.
 */
#include "shared/src/services/files/file_type_utils.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tessarel {
namespace {

using Text = std::optional<std::string>;

// The fields name, mime and key stand in the order in which detect takes them. All three have the
// same type, so a swapped pair would still compile.
struct DetectCase {
  std::string label;
  Text name;
  Text mime;
  Text key;
  SupportedFileType type;
};

TEST(FileTypeUtilsTest, DetectionLetsASpecificMimeTypeWinThenTheKeyThenTheName) {
  // An extension is whatever follows the last dot: "a.tar.gz" gives "gz", and the key
  // "plans.rev2/readme" gives "rev2/readme", which matches no kind. Plain text falls back to
  // markdown when no extension helps, as with the dotless key "content/sha256/ab", but yields to a
  // key ending in .pdf. An octet stream has no such fallback of its own, so there the name
  // PLAN.PDF decides. Letter case is ignored in types and extensions.
  const std::vector<DetectCase> cases = {
      {"generic text with a pdf key", std::nullopt, "text/plain; charset=utf-8", "a/b.pdf", SupportedFileType::pdf},
      {"generic text alone", std::nullopt, "text/plain; charset=utf-8", "content/sha256/ab",
       SupportedFileType::markdown},
      {"octet stream and an upper-case name", "PLAN.PDF", "application/octet-stream", "content/sha256/ab",
       SupportedFileType::pdf},
      {"upper-case image type wins", "a.docx", "IMAGE/PNG", "a.xlsx", SupportedFileType::image},
      {"video counts as audio", std::nullopt, "video/mp4", std::nullopt, SupportedFileType::audio},
      {"webm name", "walk.webm", std::nullopt, std::nullopt, SupportedFileType::audio},
      {"last piece of a double extension", "a.tar.gz", std::nullopt, std::nullopt, SupportedFileType::unsupported},
      {"no dot", "README", std::nullopt, std::nullopt, SupportedFileType::unsupported},
      {"tif is not tiff", "a.tif", "image/tif", std::nullopt, SupportedFileType::unsupported},
      {"all absent", std::nullopt, std::nullopt, std::nullopt, SupportedFileType::unsupported},
      {"the key is not cut at a slash", std::nullopt, std::nullopt, "plans.rev2/readme",
       SupportedFileType::unsupported},
      {"BIM by extension", "model.IFCZIP", std::nullopt, std::nullopt, SupportedFileType::bim},
      {"BIM by content type", std::nullopt, "model/ifc+xml", std::nullopt, SupportedFileType::bim},
      {"legacy Word", "spec.doc", std::nullopt, std::nullopt, SupportedFileType::doc},
      {"e-mail", "RE: Site access.msg", std::nullopt, std::nullopt, SupportedFileType::msg},
  };
  for (const DetectCase& c : cases) {
    EXPECT_EQ(FileTypeUtils::detect(c.name, c.mime, c.key), c.type) << c.label;
  }
}

// Parameters after the semicolon, letter case and surrounding blanks do not affect the answer. An
// empty or absent type is not generic, and text/csv is specific although it is text.
TEST(FileTypeUtilsTest, GenericMimeTypesAreTextAndOctetStreamOnly) {
  EXPECT_TRUE(FileTypeUtils::isGenericMimeType("Text/Plain; charset=UTF-8"));
  EXPECT_TRUE(FileTypeUtils::isGenericMimeType(" application/octet-stream "));
  EXPECT_FALSE(FileTypeUtils::isGenericMimeType("text/csv"));
  EXPECT_FALSE(FileTypeUtils::isGenericMimeType(""));
  EXPECT_FALSE(FileTypeUtils::isGenericMimeType(std::nullopt));
}

TEST(FileTypeUtilsTest, EveryKindHasItsLabelRoleIconAndColour) {
  struct Row {
    SupportedFileType type;
    std::string text;
    std::string label;
    char32_t icon;
    std::uint32_t argb;
  };
  // The icons are code points from Unicode's private use area, so they mean something only in the
  // matching icon font. Colours are written as alpha, red, green, blue: 0xFFF44336 is opaque with
  // red F4, green 43 and blue 36. The list is kept by hand, so a new kind goes unchecked until it
  // gets a row.
  const std::vector<Row> rows = {
      {SupportedFileType::pdf, "SupportedFileType.pdf", "PDF", U'\uE0CC', 0xFFF44336},
      {SupportedFileType::xlsx, "SupportedFileType.xlsx", "Excel", U'\uE0E9', 0xFF4CAF50},
      {SupportedFileType::xls, "SupportedFileType.xls", "Excel (Legacy)", U'\uE0E9', 0xFF4CAF50},
      {SupportedFileType::csv, "SupportedFileType.csv", "CSV", U'\uE0E9', 0xFF4CAF50},
      {SupportedFileType::docx, "SupportedFileType.docx", "Word", U'\uE0C0', 0xFF2196F3},
      {SupportedFileType::doc, "SupportedFileType.doc", "Word (Legacy)", U'\uE0C0', 0xFF2196F3},
      {SupportedFileType::image, "SupportedFileType.image", "Image", U'\uE0F6', 0xFF9C27B0},
      {SupportedFileType::audio, "SupportedFileType.audio", "Audio", U'\uE118', 0xFFFF9800},
      {SupportedFileType::markdown, "SupportedFileType.markdown", "Markdown", U'\uE0CC', 0xFF009688},
      {SupportedFileType::msg, "SupportedFileType.msg", "Email", U'\uE10F', 0xFF3F51B5},
      {SupportedFileType::html, "SupportedFileType.html", "HTML", U'\uE0C3', 0xFF00BCD4},
      {SupportedFileType::cad, "SupportedFileType.cad", "CAD Drawing", U'\uE4F1', 0xFFFFC107},
      {SupportedFileType::bim, "SupportedFileType.bim", "BIM Model", U'\uE061', 0xFF607D8B},
      {SupportedFileType::unsupported, "SupportedFileType.unsupported", "File", U'\uE0C0', 0xFF9E9E9E},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(toString(row.type), row.text);
    // Several kinds share an icon or colour, so the printed values would not tell which row
    // failed; the kind's text is added for that.
    EXPECT_EQ(FileTypeUtils::fileTypeLabel(row.type), row.label) << row.text;
    EXPECT_EQ(FileTypeUtils::fileTypeIcon(row.type), row.icon) << row.text;
    EXPECT_EQ(FileTypeUtils::fileTypeColor(row.type).argb, row.argb) << row.text;
  }
}

}  // namespace
}  // namespace tessarel
