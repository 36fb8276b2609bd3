#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "shared/src/utils/text_cell.h"

namespace tessarel {

// A colour as 0xRRGGBB.
using DocxRgb = std::uint32_t;

// A run of text in one look, its styles and direct formatting resolved. A picture is a run of its own that names
// the document's picture by index and holds no text.
struct DocxRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  // The font family (theme fonts resolved); empty for the viewer's fallback.
  std::string font;
  int halfPoints = 22;
  // None for "auto": the text follows the viewing theme.
  std::optional<DocxRgb> color;
  // The highlight or the run's shading, drawn behind the text.
  std::optional<DocxRgb> background;
  int picture = -1;
  [[nodiscard]] bool sameLook(const DocxRun& other) const;
  bool operator==(const DocxRun&) const = default;
};

enum class DocxAlignment { kLeft, kCenter, kRight, kBoth };

// How a paragraph's w:line is meant: a multiple of the line, or a least or exact height.
enum class DocxLineRule { kAuto, kAtLeast, kExact };

// A paragraph's layout, styles resolved, lengths in twips (1/1440 inch).
struct DocxParagraphFormat {
  DocxAlignment alignment = DocxAlignment::kLeft;
  int spaceBefore = 0;
  int spaceAfter = 0;
  // The line pitch: in 240ths of a line under kAuto, else the least or exact height of a line in twips.
  int line = 240;
  DocxLineRule lineRule = DocxLineRule::kAuto;
  int indentLeft = 0;
  int indentRight = 0;
  // Positive for a first-line indent, negative for a hanging one.
  int indentFirstLine = 0;
  bool pageBreakBefore = false;
  bool operator==(const DocxParagraphFormat&) const = default;
};

// A paragraph: its runs, its heading level (0 for body text; 1 to 6, and 1 for a title), whether it is a list item
// and its list label ("1.2.", a bullet), and its resolved layout. A page break inside is a run text "\f".
struct DocxParagraph {
  std::vector<DocxRun> runs;
  int headingLevel = 0;
  bool listItem = false;
  std::string listLabel;
  DocxParagraphFormat format;
  [[nodiscard]] std::string text() const;
  bool operator==(const DocxParagraph&) const = default;
};

enum class DocxMerge { kNone, kRestart, kContinue };

// One side of a table's or cell's border: its w:val ("single", "double", "dashed", "dotted", ...; "none" for nil)
// and its width in eighths of a point (0 for none).
struct DocxBorder {
  std::string style = "none";
  int eighths = 0;
  bool operator==(const DocxBorder&) const = default;
};

// The sides a table or cell sets; a side it leaves unset comes from the table (a cell's) or draws nothing. The
// inside sides are a table's lines between its cells.
struct DocxBorders {
  std::optional<DocxBorder> top, left, bottom, right, insideH, insideV;
  bool operator==(const DocxBorders&) const = default;
};

// A table cell as laid out: the grid columns it spans, its vertical merge and its look.
struct DocxTableCell {
  std::vector<DocxParagraph> paragraphs;
  int gridSpan = 1;
  DocxMerge verticalMerge = DocxMerge::kNone;
  std::optional<DocxRgb> shading;
  DocxBorders borders;
  bool operator==(const DocxTableCell&) const = default;
};

// A table: rows of cells, each cell the text of its paragraphs joined by line breaks (tables inside cells read as
// their text), and the same rows as laid-out cells over the grid's column widths (twips).
struct DocxTable {
  TextCellRows rows;
  std::vector<int> gridColumns;
  std::vector<std::vector<DocxTableCell>> cells;
  DocxBorders borders;
  std::optional<DocxRgb> shading;
  bool operator==(const DocxTable&) const = default;
};

using DocxBlock = std::variant<DocxParagraph, DocxTable>;

// An inline picture: its size in EMU (914400 an inch) and its bytes from word/media when PNG or JPEG (empty for any
// other kind, drawn as an outlined box).
struct DocxPicture {
  std::int64_t widthEmu = 0;
  std::int64_t heightEmu = 0;
  std::vector<std::uint8_t> bytes;
};

// A section: its page in twips (A4 with 1440 margins when the document says nothing), the blocks up to `endBlock`
// (exclusive) and its default header and footer.
struct DocxSection {
  int pageWidth = 11906;
  int pageHeight = 16838;
  int marginTop = 1440;
  int marginRight = 1440;
  int marginBottom = 1440;
  int marginLeft = 1440;
  std::size_t endBlock = 0;
  std::vector<DocxParagraph> header;
  std::vector<DocxParagraph> footer;
};

// A font the document embeds, de-obfuscated, under the family name the document uses.
struct DocxEmbeddedFont {
  std::string family;
  bool bold = false;
  bool italic = false;
  std::vector<std::uint8_t> bytes;
};

// The body of a Word document (DOCX) as paragraphs and tables in reading order with their sections, pictures and
// embedded fonts: what the Word viewer draws. Pure; any thread.
struct DocxDocument {
  std::vector<DocxBlock> blocks;
  std::vector<DocxSection> sections;
  std::vector<DocxPicture> pictures;
  std::vector<DocxEmbeddedFont> fonts;
  // The tab stops the document falls back to, in twips.
  int defaultTabStop = 720;

  // At most this many blocks (paragraphs and tables of the body), table cells and characters are read from one
  // document: what the Word view shows without holding the main loop. The document part is bounded by OfficeXml.
  // A laid-out cell costs the view some 1.6 KB, so the cells' bound keeps the largest table to some 80 MB.
  static constexpr std::size_t kMaxBlocks = 100'000;
  static constexpr std::size_t kMaxCells = 50'000;
  static constexpr std::size_t kMaxCharacters = 10'000'000;
  static constexpr std::size_t kMaxFonts = 64;
  static constexpr std::uint64_t kMaxFontBytes = 32ULL << 20;
  static constexpr std::uint64_t kMaxPictureBytes = 64ULL << 20;

  // Throws std::runtime_error (ZipArchiveError for bytes that are no archive, such as a legacy .doc) when the bytes
  // are not a readable DOCX, FileBoundError when they pass a bound.
  [[nodiscard]] static DocxDocument parse(std::span<const std::uint8_t> bytes);

  // The font bytes as stored when the document obfuscates them with `fontKey` ("{GUID}"): the first 32 bytes XORed
  // with the key's 16 bytes, taken from the GUID's last hex pair first. The same call undoes it. Throws
  // std::runtime_error for a key that is no GUID.
  static void deobfuscateFont(std::vector<std::uint8_t>& bytes, std::string_view fontKey);
};

}  // namespace tessarel
