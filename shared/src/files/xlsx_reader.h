#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/utils/text_cell.h"

namespace tessarel {

// A workbook the reader refuses; the text says why.
class XlsxReaderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One sheet of a decoded workbook: its name and its rows of cell texts, each row as long as its last cell, rows and
// cells at the positions their references give. A cell of a shared string shares it with the workbook.
struct XlsxSheet {
  std::string name;
  TextCellRows rows;
  bool operator==(const XlsxSheet&) const = default;
};

struct XlsxWorkbook {
  std::vector<XlsxSheet> sheets;
};

class OfficeXml;

// The one workbook reader: an XLSX archive (ZipArchive bounds, OfficeXml parsing) decoded with its styles, so that
// numbers show as their number formats and date system (1900 or 1904) have them shown (NumberFormat, each code
// parsed once). Strict where the format is: a custom number format on a built-in id (0 to 163), a missing part, a
// shared string index out of range or cells out of order are refused, which sends the spreadsheet viewer to its
// repair and raw reading. Pure; any thread.
class XlsxReader {
 public:
  using SharedStrings = std::vector<std::shared_ptr<const std::string>>;

  // The largest sheet the format allows, and the most cells read from one workbook. More cell text than
  // kMaxCellTextBytes makes the read fail (FileBoundError) rather than fill the memory; a shared string counts once
  // however many cells show it: they share its one copy.
  static constexpr std::size_t kMaxRows = 1'048'576;
  static constexpr std::size_t kMaxColumns = 16'384;
  static constexpr std::size_t kMaxCells = 5'000'000;
  static constexpr std::size_t kMaxCellTextBytes = std::size_t{128} << 20;
  // The first custom number format id; 0 to 163 are reserved for the built-in formats.
  static constexpr long kFirstCustomNumFmtId = 164;

  // Throws XlsxReaderError, ZipArchiveError, std::runtime_error (malformed XML or UTF-8 in a part) or
  // FileBoundError (a part, the cells or their text past its bound: SpreadsheetReaders and OfficeXml).
  [[nodiscard]] static XlsxWorkbook decode(std::span<const std::uint8_t> bytes);

  // The workbook's shared strings ("xl/sharedStrings.xml"), each held once, their sizes added to `textBytes`; empty
  // without the part. Throws as OfficeXml::parse does, FileBoundError past kMaxCellTextBytes.
  [[nodiscard]] static SharedStrings readSharedStrings(OfficeXml& workbook, std::size_t& textBytes);
  // Adds `bytes` of cell text to `textBytes`; throws FileBoundError past kMaxCellTextBytes.
  static void countCellText(std::size_t& textBytes, std::size_t bytes);

  // The 0-based column of a cell reference ("A1" 0, "Z9" 25, "AA3" 26, "ab7" 27); 0 without leading letters.
  [[nodiscard]] static std::size_t columnRefToIndex(std::string_view reference);
};

}  // namespace tessarel
