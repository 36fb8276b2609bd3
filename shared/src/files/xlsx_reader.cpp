/*
 * Decodes an XLSX archive into sheets of display text. The styles, relationships and workbook
 * parts are parsed as trees, while shared strings and sheets are streamed through event handlers
 * that track their place by element depth. Styles, date system and shared strings must all be
 * ready before the first sheet is streamed, because each cell is turned into its final text the
 * moment it closes. One cell count and one count of text bytes run through the whole workbook, so
 * their bounds hold for all sheets together.
 */
#include "shared/src/files/xlsx_reader.h"

#include <charconv>
#include <map>
#include <optional>
#include <span>
#include <string_view>

#include "shared/src/files/file_bound_error.h"
#include "shared/src/files/number_format.h"
#include "shared/src/files/office_xml.h"

namespace tessarel {
namespace {

// Takes the text only if the whole of it is one integer: "12" gives 12, while "", "12a", " 12" and
// a value too large for long give none.
std::optional<long> integerOf(std::string_view text) {
  long value = 0;
  const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// The number format of each cell format, by index, each code parsed once however many cell formats share it.
struct Styles {
  // A cell's "s" attribute is an index into this, so the order of the xf elements must be kept.
  std::vector<NumberFormat> cellFormats;
  // Stays false until decode has read the workbook part, which it does before it streams a sheet.
  bool date1904 = false;
};

// Without a styles part the result is empty, and finishCell then shows numbers in the general
// format.
Styles readStyles(OfficeXml& workbook) {
  Styles styles;
  pugi::xml_document document;
  if (!workbook.parse("xl/styles.xml", document)) return styles;
  // Filled before the cell formats are walked, since those look their codes up here. A repeated id
  // keeps its last code.
  std::map<long, NumberFormat> customFormats;
  OfficeXml::forEachDescendant(document, "numFmt", [&](const pugi::xml_node& format) {
    const std::optional<long> id = integerOf(format.attribute("numFmtId").value());
    if (!id || *id < XlsxReader::kFirstCustomNumFmtId) {
      throw XlsxReaderError(std::string("Custom number format ") + format.attribute("numFmtId").value() +
                            " uses an id reserved for built-in formats");
    }
    customFormats[*id] = NumberFormat::parse(format.attribute("formatCode").value());
  });
  const pugi::xml_node cellXfs = document.child("styleSheet").child("cellXfs");
  // An xf whose numFmtId is missing or unreadable counts as format 0 and still takes its place, so
  // that later indexes do not shift. A missing cellXfs is a null node, over which the loop runs
  // zero times.
  for (const pugi::xml_node& xf : cellXfs.children("xf")) {
    const long id = integerOf(xf.attribute("numFmtId").value()).value_or(0);
    const auto custom = customFormats.find(id);
    styles.cellFormats.push_back(custom != customFormats.end() ? custom->second : NumberFormat::builtIn(id));
  }
  return styles;
}

// The first match wins. The view points into the attributes given, so it must be used before the
// event that delivered them returns.
std::optional<std::string_view> attributeOf(std::span<const OfficeXml::Attribute> attributes, std::string_view name) {
  for (const OfficeXml::Attribute& attribute : attributes) {
    if (attribute.name == name) return attribute.value;
  }
  return std::nullopt;
}

// What a cell's "t" says its value is; any other type reads as a number, as none does.
enum class CellType : std::uint8_t { number, sharedString, boolean, inlineString, text };

CellType cellTypeOf(std::string_view type) {
  if (type == "s") return CellType::sharedString;
  if (type == "b") return CellType::boolean;
  if (type == "inlineStr") return CellType::inlineString;
  // Errors ("e") and ISO dates ("d") show their stored text as it stands, with no number format
  // applied.
  if (type == "str" || type == "e" || type == "d") return CellType::text;
  return CellType::number;
}

// A sheet's rows read from its part as a stream, without its tree: the cells of
// the rows of the worksheet's first sheetData, each cell's first "v" or "is".
class SheetRows final : public OfficeXml::Events {
 public:
  SheetRows(XlsxSheet& sheet, const Styles& styles, const XlsxReader::SharedStrings& sharedStrings, std::size_t& cells,
            std::size_t& textBytes)
      : sheet_(sheet), styles_(styles), sharedStrings_(sharedStrings), cells_(cells), textBytes_(textBytes) {}

  void start(std::string_view name, std::span<const OfficeXml::Attribute> attributes) override {
    // The root has depth 1, so each branch ties a name to its exact place: worksheet 1, sheetData
    // 2, row 3, c 4, v or is 5. The same name elsewhere in the part is passed over.
    ++depth_;
    if (depth_ == 1) {
      inWorksheet_ = name == "worksheet";
    } else if (depth_ == 2 && inWorksheet_ && name == "sheetData" && !sheetDataSeen_) {
      // sheetDataSeen_ stays set to the end, so a second sheetData is skipped and one object can
      // serve only one sheet.
      inSheetData_ = sheetDataSeen_ = true;
    } else if (depth_ == 3 && inSheetData_ && name == "row") {
      inRow_ = true;
      startRow(attributeOf(attributes, "r"));
    } else if (depth_ == 4 && inRow_ && name == "c") {
      inCell_ = true;
      startCell(attributes);
      value_.clear();
      inlineText_.clear();
      valueSeen_ = inlineSeen_ = false;
    } else if (depth_ == 5 && inCell_ && name == "v" && !valueSeen_) {
      inValue_ = valueSeen_ = true;
    } else if (depth_ == 5 && inCell_ && name == "is" && !inlineSeen_) {
      inInline_ = inlineSeen_ = true;
    } else if (depth_ == 6 && inInline_ && name == "rPh") {
      // A phonetic guide is a reading aid beside the text, so the "t" elements inside it must not
      // reach inlineText_.
      inPhonetic_ = true;
    } else if (depth_ > 5 && inInline_ && !inPhonetic_ && name == "t") {
      // Counted rather than flagged, because a "t" may sit at any depth below "is". end takes each
      // step back under the same conditions, which must stay in line with these.
      ++inRun_;
    }
  }

  // Text is appended, so it may arrive in several pieces. Value and inline text are kept apart
  // because the cell's type decides only in finishCell which of them is used.
  void text(std::string_view text) override {
    if (inValue_) value_ += text;
    if (inRun_ > 0) inlineText_ += text;
  }

  void end(std::string_view name) override {
    // depth_ still belongs to the element being closed, so it may be lowered only after all these
    // tests.
    if (depth_ > 5 && inInline_ && !inPhonetic_ && name == "t") --inRun_;
    if (depth_ == 6) inPhonetic_ = false;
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
  // Without a reference the row follows the last one. With one it must lie past all rows so far:
  // after 2 rows, "5" gives index 4, adds 3 to the cell count and leaves rows 3 and 4 empty.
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
    // A row costs one cell even when it is empty or only skipped over. The check comes before the
    // resize, so a far row number cannot allocate past the bound.
    cells_ += rowIndex + 1 - sheet_.rows.size();
    if (cells_ > XlsxReader::kMaxCells) {
      throw FileBoundError("The workbook has more than " + std::to_string(XlsxReader::kMaxCells) + " cells");
    }
    sheet_.rows.resize(rowIndex + 1);
    // Rows of a sheet are mostly as long as the one before.
    if (rowIndex > 0) sheet_.rows.back().reserve(sheet_.rows[rowIndex - 1].size());
  }

  // Keeps what the cell's attributes say, in one pass over them.
  void startCell(std::span<const OfficeXml::Attribute> attributes) {
    // These fields still hold the previous cell's values. The reference is copied, not viewed,
    // because finishCell reads it only when the cell closes.
    hasReference_ = false;
    reference_.clear();
    type_ = CellType::number;
    style_.reset();
    for (const OfficeXml::Attribute& attribute : attributes) {
      if (attribute.name == "r") {
        hasReference_ = true;
        reference_.assign(attribute.value);
      } else if (attribute.name == "t") {
        type_ = cellTypeOf(attribute.value);
      } else if (attribute.name == "s") {
        style_ = integerOf(attribute.value);
      }
    }
  }

  // Runs when the cell closes, as its value is complete only then. It first makes room up to the
  // cell's column, then turns the value into text by the cell's type.
  void finishCell() {
    std::vector<TextCell>& row = sheet_.rows.back();
    std::size_t column = row.size();
    // Only the letters of the reference are read. With 2 cells in the row, "D7" gives column 3:
    // the cell count grows by 2 and column C is filled with a default cell.
    if (hasReference_) column = XlsxReader::columnRefToIndex(reference_);
    if (column >= XlsxReader::kMaxColumns || column < row.size()) {
      throw XlsxReaderError("Cell " + reference_ + " is out of order or out of range");
    }
    cells_ += column + 1 - row.size();
    if (cells_ > XlsxReader::kMaxCells) {
      throw FileBoundError("The workbook has more than " + std::to_string(XlsxReader::kMaxCells) + " cells");
    }
    if (column == row.size()) {
      row.emplace_back();
    } else {
      row.resize(column + 1);
    }
    if (type_ == CellType::sharedString) {
      const std::optional<long> index = integerOf(value_);
      if (!index || *index < 0 || static_cast<std::size_t>(*index) >= sharedStrings_.size()) {
        throw XlsxReaderError("Shared string index " + value_ + " is out of range");
      }
      // The bytes of a shared string were counted when readSharedStrings stored it, so this branch
      // returns before countCellText.
      row[column] = TextCell(sharedStrings_[static_cast<std::size_t>(*index)]);
      return;
    }
    std::string text;
    if (type_ == CellType::boolean) {
      // Any value other than "1" shows as FALSE, an empty one included.
      text = value_ == "1" ? "TRUE" : "FALSE";
    } else if (type_ == CellType::inlineString) {
      text = inlineText_;
    } else if (type_ == CellType::text) {
      text = value_;
    } else if (!value_.empty()) {
      // The whole value must be one number. from_chars ignores the locale, so the decimal mark is
      // a point everywhere. A number cell with an empty value skips this branch and gets empty
      // text.
      double number = 0;
      const auto [ptr, error] = std::from_chars(value_.data(), value_.data() + value_.size(), number);
      if (error != std::errc() || ptr != value_.data() + value_.size()) {
        throw XlsxReaderError("Cell " + reference_ + " holds no number: " + value_.substr(0, 40));
      }
      // A style that is missing, unreadable or past the end of cellFormats is no error: the number
      // falls back to the general format.
      if (style_ && *style_ >= 0 && static_cast<std::size_t>(*style_) < styles_.cellFormats.size()) {
        text = styles_.cellFormats[static_cast<std::size_t>(*style_)].text(number, styles_.date1904);
      } else {
        text = NumberFormat::general(number);
      }
    }
    XlsxReader::countCellText(textBytes_, text.size());
    row[column] = TextCell(std::move(text));
  }

  XlsxSheet& sheet_;
  const Styles& styles_;
  const XlsxReader::SharedStrings& sharedStrings_;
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
  bool inPhonetic_ = false;
  int inRun_ = 0;
  // The open cell's attributes and texts, kept from cell to cell to reuse their
  // room.
  bool hasReference_ = false;
  bool valueSeen_ = false;
  bool inlineSeen_ = false;
  std::string reference_;
  CellType type_ = CellType::number;
  // None without a style or for one that is no number.
  std::optional<long> style_;
  std::string value_;
  std::string inlineText_;
};

// The shared strings read from their part as a stream: each "si" as OfficeXml::joinedRuns reads it, its own "t"
// and the first "t" of each of its runs, so a phonetic guide (rPh) is left out.
class SharedStringRuns final : public OfficeXml::Events {
 public:
  SharedStringRuns(XlsxReader::SharedStrings& strings, std::size_t& textBytes)
      : strings_(strings), textBytes_(textBytes) {}

  // Places are measured from the open "si": its children lie one level below it, a run's children
  // two. With "si" at depth 2, a plain "t" is taken at 3 and the "t" of a run at 4.
  void start(std::string_view name, std::span<const OfficeXml::Attribute>) override {
    ++depth_;
    if (stringDepth_ == 0) {
      if (name == "si") {
        stringDepth_ = depth_;
        text_.clear();
      }
    } else if (textDepth_ == 0 && depth_ == stringDepth_ + 1) {
      // Set anew for each child of the "si", so only a child named "r" lets a "t" one level deeper
      // through. The "t" under an rPh finds it false.
      inRun_ = name == "r";
      runTextSeen_ = false;
      if (name == "t") textDepth_ = depth_;
    } else if (textDepth_ == 0 && depth_ == stringDepth_ + 2 && inRun_ && !runTextSeen_ && name == "t") {
      runTextSeen_ = true;
      textDepth_ = depth_;
    }
  }

  void text(std::string_view text) override {
    if (textDepth_ > 0) text_ += text;
  }

  void end(std::string_view) override {
    // An open element has a depth of at least 1, so the 0 that stands for none never matches here.
    if (depth_ == textDepth_) textDepth_ = 0;
    if (depth_ == stringDepth_) {
      XlsxReader::countCellText(textBytes_, text_.size());
      // An empty "si" is stored too: cells name strings by position, and dropping one would shift
      // those after it.
      strings_.push_back(std::make_shared<const std::string>(text_));
      stringDepth_ = 0;
    }
    --depth_;
  }

 private:
  XlsxReader::SharedStrings& strings_;
  std::size_t& textBytes_;
  std::size_t depth_ = 0;
  // The depth of the open "si" and of the "t" whose text it takes; 0 for none.
  std::size_t stringDepth_ = 0;
  std::size_t textDepth_ = 0;
  bool inRun_ = false;
  bool runTextSeen_ = false;
  std::string text_;
};

}  // namespace

XlsxReader::SharedStrings XlsxReader::readSharedStrings(OfficeXml& workbook, std::size_t& textBytes) {
  SharedStrings strings;
  // A missing part is no error here. With no strings loaded, a cell that names one fails the range
  // check in finishCell.
  SharedStringRuns runs(strings, textBytes);
  (void)workbook.stream("xl/sharedStrings.xml", runs);
  return strings;
}

// The total runs on from the shared strings through the sheets. Exactly kMaxCellTextBytes passes,
// one byte more throws.
void XlsxReader::countCellText(std::size_t& textBytes, std::size_t bytes) {
  textBytes += bytes;
  if (textBytes > kMaxCellTextBytes) {
    throw FileBoundError("The workbook holds more than " + std::to_string(kMaxCellTextBytes) + " bytes of cell text");
  }
}

// Reads the letters as base-26 digits worth 1 to 26. "AA3" gives 1, then 1 * 26 + 1 = 27, stops at
// the "3" and returns 26.
std::size_t XlsxReader::columnRefToIndex(std::string_view reference) {
  std::size_t value = 0;
  for (const char c : reference) {
    if (c >= 'A' && c <= 'Z') {
      value = value * 26 + static_cast<std::size_t>(c - 'A' + 1);
    } else if (c >= 'a' && c <= 'z') {
      value = value * 26 + static_cast<std::size_t>(c - 'a' + 1);
    } else {
      break;
    }
    if (value > (1U << 24)) break;  // past any real sheet; the caller's bounds refuse it
  }
  return value < 1 ? 0 : value - 1;
}

XlsxWorkbook XlsxReader::decode(std::span<const std::uint8_t> bytes) {
  OfficeXml archive(bytes);
  if (!archive.has("xl/workbook.xml")) throw XlsxReaderError("The archive has no xl/workbook.xml");
  Styles styles = readStyles(archive);

  std::size_t textBytes = 0;
  const SharedStrings sharedStrings = readSharedStrings(archive, textBytes);
  // Relationship id to part target. If the relationships part is missing this stays empty, and the
  // first sheet listed is refused.
  std::map<std::string, std::string> targets;
  {
    pugi::xml_document document;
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
  // pugixml gives empty values for missing nodes and attributes, so a workbook without this
  // setting uses the 1900 date system.
  const std::string_view date1904 = bookDocument.child("workbook").child("workbookPr").attribute("date1904").value();
  styles.date1904 = date1904 == "1" || date1904 == "true";
  const pugi::xml_node sheetList = bookDocument.child("workbook").child("sheets");
  for (const pugi::xml_node& sheetNode : sheetList.children("sheet")) {
    const auto target = targets.find(sheetNode.attribute("r:id").value());
    if (target == targets.end())
      throw XlsxReaderError(std::string("Sheet ") + sheetNode.attribute("name").value() + " has no part");
    // Entry names in the archive have no leading slash. "/xl/worksheets/sheet1.xml" loses its
    // slash and "worksheets/sheet1.xml", which is relative to xl/, gains the folder, so both name
    // the same entry.
    const std::string partName = target->second.starts_with('/') ? target->second.substr(1) : "xl/" + target->second;
    XlsxSheet sheet;
    sheet.name = sheetNode.attribute("name").value();
    // Keeps a reference to `sheet`, which may therefore be moved away only once the streaming is
    // done.
    SheetRows rows(sheet, styles, sharedStrings, cells, textBytes);
    if (!archive.stream(partName, rows)) throw XlsxReaderError("Missing sheet part " + partName);
    workbook.sheets.push_back(std::move(sheet));
  }
  if (workbook.sheets.empty()) throw XlsxReaderError("The workbook has no sheets");
  return workbook;
}

}  // namespace tessarel
