#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "shared/src/utils/text_cell.h"

namespace tessarel {

// A run of text in one look.
struct DocxRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool operator==(const DocxRun&) const = default;
};

// A paragraph: its runs, its heading level (0 for body text; 1 to 6, and 1 for a title) and whether it is a list
// item.
struct DocxParagraph {
  std::vector<DocxRun> runs;
  int headingLevel = 0;
  bool listItem = false;
  [[nodiscard]] std::string text() const;
  bool operator==(const DocxParagraph&) const = default;
};

// A table: rows of cells, each cell the text of its paragraphs joined by line breaks (tables inside cells read as
// their text).
struct DocxTable {
  TextCellRows rows;
  bool operator==(const DocxTable&) const = default;
};

using DocxBlock = std::variant<DocxParagraph, DocxTable>;

// The body of a Word document (DOCX) as paragraphs and tables in reading order: what the Word viewer draws. Styles
// beyond bold, italic, underline, strike-through, headings and list items, images and embedded fonts are not read.
// Pure; any thread.
struct DocxDocument {
  std::vector<DocxBlock> blocks;

  // At most this many blocks (paragraphs and tables of the body), table cells and characters are read from one
  // document: what the Word view shows without holding the main loop. The document part is bounded by OfficeXml.
  static constexpr std::size_t kMaxBlocks = 100'000;
  static constexpr std::size_t kMaxCells = 500'000;
  static constexpr std::size_t kMaxCharacters = 10'000'000;

  // Throws std::runtime_error (ZipArchiveError for bytes that are no archive, such as a legacy .doc) when the bytes
  // are not a readable DOCX, FileBoundError when they pass a bound.
  [[nodiscard]] static DocxDocument parse(std::span<const std::uint8_t> bytes);
};

}  // namespace tessarel
