#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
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

// The workbook reader of the spreadsheet viewer: an XLSX archive (ZipArchive bounds, OfficeXml parsing) decoded with
// its styles, so that dates show as dates. Strict where the format is: a custom number format on a built-in id (0 to
// 163), a missing part, a shared string index out of range or cells out of order are refused, which sends the viewer
// to its repair and raw reading. Pure; any thread.
class XlsxReader {
 public:
  // The largest sheet the format allows, and the most cells read from one workbook.
  static constexpr std::size_t kMaxRows = 1'048'576;
  static constexpr std::size_t kMaxColumns = 16'384;
  static constexpr std::size_t kMaxCells = 5'000'000;

  // Throws XlsxReaderError, ZipArchiveError, std::runtime_error (malformed XML or UTF-8 in a part) or
  // FileBoundError (a part, the cells or their text past its bound: SpreadsheetReaders and OfficeXml).
  [[nodiscard]] static XlsxWorkbook decode(std::span<const std::uint8_t> bytes);

  // The text of a cell value: numbers in their shortest exact form ("2.5", "42"); under a date format the date
  // "YYYY-MM-DD", with " HH:MM:SS" when the serial has a time of day (1900 date system, serial 60 being the
  // format's 29 February 1900).
  [[nodiscard]] static std::string numberText(double value, bool isDate);

  // Whether a number format shows dates or times: the built-in ids 14 to 22 and 45 to 47, or a custom code with a
  // day, month, year, hour or second outside quotes and brackets.
  [[nodiscard]] static bool isDateFormat(int numFmtId, const std::string& formatCode);
};

}  // namespace tessarel
