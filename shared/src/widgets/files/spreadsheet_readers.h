#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/src/files/xlsx_reader.h"
#include "shared/src/utils/text_cell.h"

namespace tessarel {

class OfficeXml;

// The readers behind the spreadsheet viewer, pure functions of the downloaded bytes: CSV, the repair of custom
// number formats that reuse built-in ids, and the raw reading of cell values from a workbook's XML parts, for when
// the workbook reader refuses it. Any thread: the loader runs them on the worker pool.
class SpreadsheetReaders {
 public:
  using Row = std::vector<TextCell>;
  using Rows = TextCellRows;
  using SharedStrings = XlsxReader::SharedStrings;
  using Bytes = std::vector<std::uint8_t>;
  // Sheet name and rows, in workbook order.
  using Sheets = std::vector<std::pair<std::string, Rows>>;

  // The workbook reader's bounds hold for the raw reading and CSV.
  static constexpr std::size_t kMaxCells = XlsxReader::kMaxCells;

  // The styles part with every custom number format declared with an id from 1 to 163 renumbered from 164 on, in
  // ascending order of the old ids, wherever an attribute numFmtId="<old>" occurs; the same text when none needs it.
  // The text is bytes: every byte outside the rewritten ids is kept.
  [[nodiscard]] static std::string fixNumFmtIdsInStylesXml(const std::string& styles);

  // The workbook with its "xl/styles.xml" repaired as above, every other entry taken over in its order; none when
  // nothing needed repair or the bytes are not a readable archive, which sets `failure` (when given) to "Failed to
  // fix numFmtId in XLSX: <error>" for the caller to log on the main loop.
  [[nodiscard]] static std::optional<Bytes> fixNumFmtIdInXlsx(std::span<const std::uint8_t> workbook,
                                                              std::string* failure = nullptr);

  // The cell values of every readable sheet, read straight from the XML: shared and inline strings, booleans as
  // "TRUE"/"FALSE", numbers and formulas' cached results as stored; rows in document order, each as long as its
  // last cell; a shared string shared with the table. Throws std::runtime_error "Invalid XLSX: missing
  // workbook.xml", "No readable sheets found in XLSX", or for malformed UTF-8 or XML, a negative shared string index
  // or a damaged archive, FileBoundError for a bound passed.
  [[nodiscard]] static Sheets loadExcelRaw(std::span<const std::uint8_t> workbook);

  // The rows of a CSV file: its text as decodeUploadText reads it, then CsvReader. Throws CsvError past the bound.
  [[nodiscard]] static Rows loadCsv(std::span<const std::uint8_t> bytes);
};

}  // namespace tessarel
