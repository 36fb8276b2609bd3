/*
 * Turns the bytes of an xlsx archive into a workbook of text cells. decode() first reads the
 * styles, the shared strings and the relationships that map sheet ids to parts, then streams each
 * sheet through SheetRows, which needs the first two to finish a cell in a single pass. Numbers
 * become text by way of isDateFormat() and numberText(). The cell and text counts run on across
 * the sheets, so their limits hold for the workbook as a whole. Malformed content throws
 * XlsxReaderError, and too many cells throw FileBoundError.
 */
#include "app/screens/assessments/tender/widgets/viewers/xlsx_reader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <span>
#include <string_view>

#include "app/screens/assessments/tender/widgets/viewers/spreadsheet_readers.h"
#include "shared/src/files/file_bound_error.h"
#include "shared/src/files/office_xml.h"

namespace tessarel {
namespace {

// The whole text must be one decimal integer that fits a long: "12" gives 12, while "", "12a", "
// 12" and "+12" give nothing.
std::optional<long> integerOf(std::string_view text) {
  long value = 0;
  const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Civil date of a count of days since 1970-01-01 (Howard Hinnant's algorithm).
void civilFromDays(long long days, long long& year, unsigned& month, unsigned& day) {
  // Moves day 0 to 1 March of year 0, so that a leap day falls at the end of a counted year. For
  // 1970-01-01, days becomes 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, which gives
  // day 1, month 1 and year 369 + 1600 + 1.
  days += 719468;
  // Division truncates towards zero, so negative days are shifted first to round down: -1 falls in
  // era -1, not 0.
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  // mp counts from March, so 10 and 11 are January and February, which belong to the next civil
  // year; hence the 1 added below.
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<long long>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

// A cell's "s" attribute indexes cellFormatIds, and the id found there is the key into
// customFormats.
struct Styles {
  std::map<long, std::string> customFormats;
  std::vector<long> cellFormatIds;  // numFmtId of each cell format, by index
};

Styles readStyles(OfficeXml& workbook) {
  Styles styles;
  pugi::xml_document document;
  if (!workbook.parse("xl/styles.xml", document)) return styles;
  OfficeXml::forEachDescendant(document, "numFmt", [&](const pugi::xml_node& format) {
    const std::optional<long> id = integerOf(format.attribute("numFmtId").value());
    // isDateFormat() judges ids below this bound by number alone, so a custom code stored under
    // one would be ignored.
    if (!id || *id < SpreadsheetReaders::kFirstCustomNumFmtId) {
      throw XlsxReaderError(std::string("Custom number format ") + format.attribute("numFmtId").value() +
                            " uses an id reserved for built-in formats");
    }
    styles.customFormats[*id] = format.attribute("formatCode").value();
  });
  const pugi::xml_node cellXfs = document.child("styleSheet").child("cellXfs");
  for (const pugi::xml_node& xf : cellXfs.children("xf")) {
    // An unreadable id still takes up a place, as 0; skipping it would shift the index of each
    // format after it.
    styles.cellFormatIds.push_back(integerOf(xf.attribute("numFmtId").value()).value_or(0));
  }
  return styles;
}

// The result is a view into the attribute, so a caller that needs the text after the event has to
// copy it. Nothing returned means the attribute is absent, which differs from an empty one.
std::optional<std::string_view> attributeOf(std::span<const OfficeXml::Attribute> attributes, std::string_view name) {
  for (const OfficeXml::Attribute& attribute : attributes) {
    if (attribute.name == name) return attribute.value;
  }
  return std::nullopt;
}

// A sheet's rows read from its part as a stream, without its tree: the cells of
// the rows of the worksheet's first sheetData, each cell's first "v" or "is".
class SheetRows final : public OfficeXml::Events {
 public:
  SheetRows(XlsxSheet& sheet, const Styles& styles, const SpreadsheetReaders::SharedStrings& sharedStrings,
            std::size_t& cells, std::size_t& textBytes)
      : sheet_(sheet), styles_(styles), sharedStrings_(sharedStrings), cells_(cells), textBytes_(textBytes) {}

  // depth_ counts the open elements, and a name matters only at its own depth under the expected
  // parent. A "v" outside a cell, or a second sheetData, is therefore passed over.
  void start(std::string_view name, std::span<const OfficeXml::Attribute> attributes) override {
    ++depth_;
    if (depth_ == 1) {
      inWorksheet_ = name == "worksheet";
    } else if (depth_ == 2 && inWorksheet_ && name == "sheetData" && !sheetDataSeen_) {
      inSheetData_ = sheetDataSeen_ = true;
    } else if (depth_ == 3 && inSheetData_ && name == "row") {
      inRow_ = true;
      startRow(attributeOf(attributes, "r"));
    } else if (depth_ == 4 && inRow_ && name == "c") {
      inCell_ = true;
      const std::optional<std::string_view> reference = attributeOf(attributes, "r");
      // Told apart from an empty reference: a cell without "r" goes into the next free column.
      hasReference_ = reference.has_value();
      reference_.assign(reference.value_or(""));
      type_.assign(attributeOf(attributes, "t").value_or(""));
      style_.assign(attributeOf(attributes, "s").value_or(""));
      value_.clear();
      inlineText_.clear();
      valueSeen_ = inlineSeen_ = false;
    } else if (depth_ == 5 && inCell_ && name == "v" && !valueSeen_) {
      inValue_ = valueSeen_ = true;
    } else if (depth_ == 5 && inCell_ && name == "is" && !inlineSeen_) {
      inInline_ = inlineSeen_ = true;
    } else if (depth_ > 5 && inInline_ && name == "t") {
      ++inRun_;
    }
  }

  void text(std::string_view text) override {
    if (inValue_) value_ += text;
    if (inRun_ > 0) inlineText_ += text;
  }

  // The tests need the depth of the element being closed, so depth_ is lowered last. A cell is
  // finished at its own end tag, when its value and inline text are complete.
  void end(std::string_view name) override {
    if (depth_ > 5 && inInline_ && name == "t") --inRun_;
    if (depth_ == 5) inValue_ = inInline_ = false;
    if (depth_ == 4 && inCell_) {
      finishCell();
      inCell_ = false;
    }
    if (depth_ == 3) inRow_ = false;
    if (depth_ == 2) inSheetData_ = false;
    --depth_;
  }

 private:
  // Row numbers start at 1 and must rise. With two rows read, r="5" gives rowIndex 4, adds 3 to
  // cells_ and leaves rows 3 and 4 empty; r="2" throws. A row without a number follows the last
  // one.
  void startRow(std::optional<std::string_view> reference) {
    std::size_t rowIndex = sheet_.rows.size();
    if (reference) {
      const std::optional<long> number = integerOf(*reference);
      if (!number || *number < 1 || static_cast<std::size_t>(*number) > XlsxReader::kMaxRows ||
          static_cast<std::size_t>(*number) <= sheet_.rows.size()) {
        throw XlsxReaderError("Row " + std::string(*reference) + " is out of order or out of range");
      }
      rowIndex = static_cast<std::size_t>(*number - 1);
    }
    // Each row, skipped ones included, counts as a cell, and the limit is tested before the resize
    // so that a large gap is refused before memory is taken for it.
    cells_ += rowIndex + 1 - sheet_.rows.size();
    if (cells_ > XlsxReader::kMaxCells) {
      throw FileBoundError("The workbook has more than " + std::to_string(XlsxReader::kMaxCells) + " cells");
    }
    sheet_.rows.resize(rowIndex + 1);
  }

  // Places the cell in the last row, filling skipped columns with blank cells that count as well:
  // column 3 in a row of one cell adds 3 to cells_. A column already filled throws.
  void finishCell() {
    std::vector<TextCell>& row = sheet_.rows.back();
    std::size_t column = row.size();
    if (hasReference_) column = SpreadsheetReaders::columnRefToIndex(reference_);
    if (column >= XlsxReader::kMaxColumns || column < row.size()) {
      throw XlsxReaderError("Cell " + reference_ + " is out of order or out of range");
    }
    cells_ += column + 1 - row.size();
    if (cells_ > XlsxReader::kMaxCells) {
      throw FileBoundError("The workbook has more than " + std::to_string(XlsxReader::kMaxCells) + " cells");
    }
    row.resize(column + 1);
    if (type_ == "s") {
      // The value is an index into the shared strings, so an empty value throws too. The return
      // below skips countCellText(), so repeated use of a shared string adds nothing to
      // textBytes_.
      const std::optional<long> index = integerOf(value_);
      if (!index || *index < 0 || static_cast<std::size_t>(*index) >= sharedStrings_.size()) {
        throw XlsxReaderError("Shared string index " + value_ + " is out of range");
      }
      row[column] = TextCell(sharedStrings_[static_cast<std::size_t>(*index)]);
      return;
    }
    std::string text;
    if (type_ == "b") {
      // Exactly "1" is TRUE; anything else, even an empty value, is FALSE.
      text = value_ == "1" ? "TRUE" : "FALSE";
    } else if (type_ == "inlineStr") {
      text = inlineText_;
    } else if (type_ == "str" || type_ == "e" || type_ == "d") {
      text = value_;
    } else if (!value_.empty()) {
      // Reached for a missing type and for types not named above. An empty value never gets here
      // and leaves a blank cell, but "12abc" throws because the parse must use up the whole text.
      double number = 0;
      const auto [ptr, error] = std::from_chars(value_.data(), value_.data() + value_.size(), number);
      if (error != std::errc() || ptr != value_.data() + value_.size()) {
        throw XlsxReaderError("Cell " + reference_ + " holds no number: " + value_.substr(0, 40));
      }
      bool isDate = false;
      // A missing, unreadable or out-of-range style leaves isDate false, so the cell shows the
      // plain number.
      if (const std::optional<long> style = integerOf(style_)) {
        if (*style >= 0 && static_cast<std::size_t>(*style) < styles_.cellFormatIds.size()) {
          const long formatId = styles_.cellFormatIds[static_cast<std::size_t>(*style)];
          const auto custom = styles_.customFormats.find(formatId);
          isDate = XlsxReader::isDateFormat(static_cast<int>(formatId),
                                            custom == styles_.customFormats.end() ? std::string() : custom->second);
        }
      }
      text = XlsxReader::numberText(number, isDate);
    }
    SpreadsheetReaders::countCellText(textBytes_, text.size());
    row[column] = TextCell(std::move(text));
  }

  XlsxSheet& sheet_;
  const Styles& styles_;
  const SpreadsheetReaders::SharedStrings& sharedStrings_;
  std::size_t& cells_;
  std::size_t& textBytes_;
  std::size_t depth_ = 0;
  bool inWorksheet_ = false;
  bool sheetDataSeen_ = false;
  bool inSheetData_ = false;
  bool inRow_ = false;
  bool inCell_ = false;
  bool inValue_ = false;
  bool inInline_ = false;
  int inRun_ = 0;
  // The open cell's attributes and texts, kept from cell to cell to reuse their
  // room.
  bool hasReference_ = false;
  bool valueSeen_ = false;
  bool inlineSeen_ = false;
  std::string reference_;
  std::string type_;
  std::string style_;
  std::string value_;
  std::string inlineText_;
};

}  // namespace

// Built-in ids are decided by number. For custom ids, the first date or time letter outside
// quotes, escapes and brackets decides: "yyyy-mm-dd" is a date, "[Red]0.00" is not, and "[h]:mm"
// is one because of its "mm".
bool XlsxReader::isDateFormat(int numFmtId, const std::string& formatCode) {
  if ((numFmtId >= 14 && numFmtId <= 22) || (numFmtId >= 45 && numFmtId <= 47)) return true;
  if (numFmtId < SpreadsheetReaders::kFirstCustomNumFmtId) return false;
  bool quoted = false;
  int bracket = 0;
  for (std::size_t i = 0; i < formatCode.size(); ++i) {
    const char c = formatCode[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == '\\') {
      // Skips the escaped character, so the "d" in "0\d" is literal text.
      ++i;
    } else if (c == '[') {
      ++bracket;
    } else if (c == ']') {
      bracket = bracket > 0 ? bracket - 1 : 0;
    } else if (bracket == 0 && std::string_view("dDmMyYhHsS").find(c) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// With isDate, 45000.5 becomes "2023-03-15 12:00:00" and 45000 just "2023-03-15". Negative,
// non-finite or too large values are written as plain numbers even then.
std::string XlsxReader::numberText(double value, bool isDate) {
  if (isDate && std::isfinite(value) && value >= 0 && value < 2958466) {  // up to 9999-12-31
    double whole = std::floor(value);
    long long seconds = std::llround((value - whole) * 86400.0);
    // A fraction such as 0.999999 rounds up to a full day; it is carried into the date, as the
    // time would otherwise read 24:00:00.
    if (seconds == 86400) {
      whole += 1;
      seconds = 0;
    }
    // Serial 1 is 1900-01-01, 25,567 days before 1970; past the format's
    // fictitious 29 February 1900 every serial is one day ahead. Serial 0 is
    // the format's 1900-01-00.
    const long long serial = static_cast<long long>(whole);
    long long year = 0;
    unsigned month = 0;
    unsigned day = 0;
    // Serial 59 gives 1900-02-28 and serial 61 gives 1900-03-01. Serials 0 and 60 have no real
    // date, so the result is not used for them.
    civilFromDays((serial > 60 ? serial - 1 : serial) - 25568, year, month, day);
    char text[40];
    if (serial == 0) {
      std::snprintf(text, sizeof text, "1900-01-00");
    } else if (serial == 60) {
      std::snprintf(text, sizeof text, "1900-02-29");
    } else {
      std::snprintf(text, sizeof text, "%04lld-%02u-%02u", year, month, day);
    }
    std::string result = text;
    if (seconds) {
      std::snprintf(text, sizeof text, " %02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
      result += text;
    }
    return result;
  }
  char text[64];
  // Writes the shortest text that reads back as the same double, whatever the locale: 0.1 gives
  // "0.1" and 3.0 gives "3".
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string();
}

XlsxWorkbook XlsxReader::decode(std::span<const std::uint8_t> bytes) {
  OfficeXml archive(bytes);
  if (!archive.has("xl/workbook.xml")) throw XlsxReaderError("The archive has no xl/workbook.xml");
  const Styles styles = readStyles(archive);

  std::size_t textBytes = 0;
  const SpreadsheetReaders::SharedStrings sharedStrings = SpreadsheetReaders::readSharedStrings(archive, textBytes);
  std::map<std::string, std::string> targets;
  {
    pugi::xml_document document;
    // If this part cannot be parsed, targets stays empty and the first sheet listed throws below.
    if (archive.parse("xl/_rels/workbook.xml.rels", document)) {
      OfficeXml::forEachDescendant(document, "Relationship", [&](const pugi::xml_node& relationship) {
        targets[relationship.attribute("Id").value()] = relationship.attribute("Target").value();
      });
    }
  }

  XlsxWorkbook workbook;
  std::size_t cells = 0;
  pugi::xml_document bookDocument;
  archive.parse("xl/workbook.xml", bookDocument);
  const pugi::xml_node sheetList = bookDocument.child("workbook").child("sheets");
  for (const pugi::xml_node& sheetNode : sheetList.children("sheet")) {
    const auto target = targets.find(sheetNode.attribute("r:id").value());
    if (target == targets.end())
      throw XlsxReaderError(std::string("Sheet ") + sheetNode.attribute("name").value() + " has no part");
    // A target with a leading slash counts from the archive root, others from "xl/":
    // "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" name the same part.
    const std::string partName = target->second.starts_with('/') ? target->second.substr(1) : "xl/" + target->second;
    XlsxSheet sheet;
    sheet.name = sheetNode.attribute("name").value();
    // rows writes into sheet by reference, so sheet is moved into the workbook only after
    // streaming has ended.
    SheetRows rows(sheet, styles, sharedStrings, cells, textBytes);
    if (!archive.stream(partName, rows)) throw XlsxReaderError("Missing sheet part " + partName);
    workbook.sheets.push_back(std::move(sheet));
  }
  if (workbook.sheets.empty()) throw XlsxReaderError("The workbook has no sheets");
  return workbook;
}

}  // namespace tessarel
