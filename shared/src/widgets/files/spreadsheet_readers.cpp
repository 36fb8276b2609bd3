/*
 * Turns workbook and CSV bytes into rows, and repairs number format ids in a workbook's styles.
 * The repair reads the styles part, collects the declared ids, rewrites them in one pass over the
 * text and builds a new archive around the result. The raw reading joins three sources: the
 * workbook's list of sheets, the relationships that lead from a sheet's id to its part, and the
 * shared strings that cells refer to by index. Its counts of text and cells run on across the
 * sheets, so the bounds apply to the workbook as a whole.
 */
#include "shared/src/widgets/files/spreadsheet_readers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>

#include "shared/src/files/file_bound_error.h"
#include "shared/src/files/office_xml.h"
#include "shared/src/utils/csv_reader.h"
#include "shared/src/utils/upload_text.h"

namespace tessarel {
namespace {

constexpr std::string_view kStylesPart = "xl/styles.xml";
constexpr std::string_view kAttribute = "numFmtId=\"";

// `at` must not exceed text.size(), or the unsigned subtraction wraps round. The casts are needed
// because std::tolower is undefined for negative char values.
bool startsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view prefix) {
  if (text.size() - at < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

// The digits of an attribute numFmtId="<digits>" starting at `at`, closing quote included in `end`.
std::optional<std::string_view> idDigitsAt(std::string_view text, std::size_t at, bool ignoreCase, std::size_t& end) {
  if (ignoreCase ? !startsWithIgnoringCase(text, at, kAttribute)
                 : text.compare(at, kAttribute.size(), kAttribute) != 0) {
    return std::nullopt;
  }
  // For numFmtId="14" at position 0 the digits start at 10, the closing quote is at 12, `end`
  // becomes 13 and "14" is returned.
  std::size_t i = at + kAttribute.size();
  const std::size_t first = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  // Missing digits, another character among them or an unclosed quote give no match, and `end` is
  // left as it was.
  if (i == first || i >= text.size() || text[i] != '"') return std::nullopt;
  end = i + 1;
  return text.substr(first, i - first);
}

// Returns 0 for a number too large for a long. No declared id of 0 is ever collected, so such an
// attribute is left unchanged.
long parsedId(std::string_view digits) {
  long value = 0;
  const auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && ptr == digits.data() + digits.size() ? value : 0;
}

// The ids of the declarations <numFmt ... numFmtId="N" (tag name matched without regard to case; the last such
// attribute before the tag's ">" counts, as a greedy match would take it).
std::set<long> declaredCustomIds(std::string_view text) {
  std::set<long> ids;
  constexpr std::string_view kTag = "<numFmt";
  std::size_t at = 0;
  while (at < text.size()) {
    if (!startsWithIgnoringCase(text, at, kTag)) {
      ++at;
      continue;
    }
    // The container tag <numFmts count="1"> starts with the same text; the search ends at its own
    // ">", finds no id there and goes on behind it. Without any ">" the rest of the text is
    // searched.
    const std::size_t close = std::min(text.find('>', at + kTag.size()), text.size());
    std::optional<std::string_view> found;
    std::size_t foundEnd = 0;
    for (std::size_t k = at + kTag.size() + 1; k < close; ++k) {
      std::size_t end = 0;
      if (auto digits = idDigitsAt(text, k, true, end)) {
        found = digits;
        foundEnd = end;
      }
    }
    if (!found) {
      at = close;  // a later "<numFmt" before this ">" has no match either
      continue;
    }
    const long id = parsedId(*found);
    // Ids from 164 on are already in the custom range and stay out of the set, so they are not
    // renumbered.
    if (id >= 1 && id < XlsxReader::kFirstCustomNumFmtId) ids.insert(id);
    at = foundEnd;
  }
  return ids;
}

}  // namespace

std::string SpreadsheetReaders::fixNumFmtIdsInStylesXml(const std::string& styles) {
  const std::set<long> ids = declaredCustomIds(styles);
  if (ids.empty()) return styles;
  std::map<long, long> renumbered;
  long next = XlsxReader::kFirstCustomNumFmtId;
  // The set iterates in ascending order: declared ids 14 and 9 become 9 to 164 and 14 to 165.
  for (const long id : ids) renumbered[id] = next++;
  std::string result;
  result.reserve(styles.size() + 8 * ids.size());
  // Marks how much of the source is already in the result. With 14 mapped to 164, <xf
  // numFmtId="14"/> has its attribute at 4: the first 4 bytes are copied, the new attribute is
  // written, `copied` becomes 17, and the final append adds the "/>".
  std::size_t copied = 0;
  // Cell formats refer to a number format by the same attribute that declares it, so one pass over
  // the whole text changes both together.
  for (std::size_t at = styles.find(kAttribute); at != std::string::npos; at = styles.find(kAttribute, at)) {
    std::size_t end = 0;
    const std::optional<std::string_view> digits = idDigitsAt(styles, at, false, end);
    if (!digits) {
      at += kAttribute.size();
      continue;
    }
    const auto found = renumbered.find(parsedId(*digits));
    if (found != renumbered.end()) {
      result.append(styles, copied, at - copied);
      result += std::string(kAttribute) + std::to_string(found->second) + "\"";
      copied = end;
    }
    // An attribute whose id is not renumbered is only stepped over; its text is copied along with
    // the next append.
    at = end;
  }
  result.append(styles, copied, std::string::npos);
  return result;
}

std::optional<SpreadsheetReaders::Bytes> SpreadsheetReaders::fixNumFmtIdInXlsx(std::span<const std::uint8_t> workbook,
                                                                               std::string* failure) {
  try {
    ZipArchiveReader archive(workbook);
    const std::optional<Bytes> styles = archive.read(kStylesPart, OfficeXml::kMaxPartBytes);
    // A workbook without a styles part has nothing to repair, which is not a failure, so `failure`
    // stays untouched.
    if (!styles) return std::nullopt;
    const std::string read(styles->begin(), styles->end());
    const std::string fixed = fixNumFmtIdsInStylesXml(read);
    // Returning none for unchanged text spares the caller a second reading of the same workbook.
    if (fixed == read) return std::nullopt;
    return ZipArchive::replace(workbook, kStylesPart,
                               std::span(reinterpret_cast<const std::uint8_t*>(fixed.data()), fixed.size()));
  } catch (const std::exception& error) {
    if (failure) *failure = std::string("Failed to fix numFmtId in XLSX: ") + error.what();
    return std::nullopt;
  }
}

SpreadsheetReaders::Sheets SpreadsheetReaders::loadExcelRaw(std::span<const std::uint8_t> bytes) {
  OfficeXml workbook(bytes);
  // One running total for the whole workbook, handed first to the shared strings and then to the
  // count of each cell's own text.
  std::size_t textBytes = 0;
  const SharedStrings sharedStrings = XlsxReader::readSharedStrings(workbook, textBytes);

  std::vector<std::pair<std::string, std::string>> declared;  // name, relationship id
  {
    // The inner block frees this parsed tree before the sheets, which may be large, are parsed.
    pugi::xml_document document;
    if (!workbook.parse("xl/workbook.xml", document)) throw std::runtime_error("Invalid XLSX: missing workbook.xml");
    OfficeXml::forEachDescendant(document, "sheet", [&](const pugi::xml_node& sheet) {
      const pugi::xml_attribute name = sheet.attribute("name");
      const pugi::xml_attribute id = sheet.attribute("r:id");
      if (name && id) declared.emplace_back(name.value(), id.value());
    });
  }

  std::map<std::string, std::string> targets;
  {
    pugi::xml_document document;
    // This part may be absent: `targets` then stays empty, every sheet is skipped and the check at
    // the end throws.
    if (workbook.parse("xl/_rels/workbook.xml.rels", document)) {
      OfficeXml::forEachDescendant(document, "Relationship", [&](const pugi::xml_node& relationship) {
        const pugi::xml_attribute id = relationship.attribute("Id");
        const pugi::xml_attribute target = relationship.attribute("Target");
        if (id && target) targets[id.value()] = target.value();
      });
    }
  }

  Sheets sheets;
  std::size_t cells = 0;
  for (const auto& [name, relationshipId] : declared) {
    const auto target = targets.find(relationshipId);
    if (target == targets.end()) continue;
    const std::string& path = target->second;
    // A target is relative to "xl/" unless it starts with a slash, and archive entry names have no
    // leading slash: "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml" both give
    // "xl/worksheets/sheet1.xml".
    const std::string partName = path.starts_with('/') ? path.substr(1) : "xl/" + path;
    pugi::xml_document document;
    // A sheet whose part cannot be found is left out, and the others are still read.
    if (!workbook.parse(partName, document)) continue;
    Rows rows;
    OfficeXml::forEachDescendant(document, "row", [&](const pugi::xml_node& rowNode) {
      std::vector<std::pair<std::size_t, TextCell>> values;
      OfficeXml::forEachDescendant(rowNode, "c", [&](const pugi::xml_node& cell) {
        std::string value;
        if (const pugi::xml_node v = cell.child("v")) value = OfficeXml::textContent(v);
        const std::string_view type = cell.attribute("t").value();
        TextCell text;
        if (type == "s") {
          long index = 0;
          const auto [ptr, error] = std::from_chars(value.data(), value.data() + value.size(), index);
          const bool parsed = error == std::errc() && ptr == value.data() + value.size();
          if (parsed && index < 0) throw std::runtime_error("Negative shared string index " + value);
          // With three shared strings, "2" takes the third. "3" is out of range, and like a value
          // that is no number it stays in the cell as its literal text.
          if (parsed && static_cast<std::size_t>(index) < sharedStrings.size()) {
            text = TextCell(sharedStrings[static_cast<std::size_t>(index)]);
          }
        } else if (type == "b") {
          value = value == "1" ? "TRUE" : "FALSE";
        } else if (type == "inlineStr") {
          value = OfficeXml::joinedRuns(cell.child("is"));
        }
        if (!text.isShared()) {
          // A cell that points into the shared table brings no text of its own and is not counted
          // here. The size has to be taken before the move below empties `value`.
          XlsxReader::countCellText(textBytes, value.size());
          text = TextCell(std::move(value));
        }
        values.emplace_back(XlsxReader::columnRefToIndex(cell.attribute("r").value()), std::move(text));
      });
      // Cells may leave gaps: values in columns 0 and 3 make a row of width 4 with empty cells at
      // 1 and 2. If a column occurs twice, the later cell wins.
      std::size_t width = 0;
      for (const auto& [column, value] : values) width = std::max(width, column + 1);
      // The full width counts, not just the filled cells, and an empty row counts as one, so rows
      // without cells reach the bound too. The check comes before the row is allocated, since a
      // lone cell far to the right would make it wide.
      cells += std::max<std::size_t>(width, 1);
      if (cells > kMaxCells) throw FileBoundError("The workbook has more than " + std::to_string(kMaxCells) + " cells");
      Row row(width);
      for (auto& [column, value] : values) row[column] = std::move(value);
      rows.push_back(std::move(row));
    });
    sheets.emplace_back(name, std::move(rows));
  }
  // A sheet that was parsed but has no rows still counts as readable; this throws only when no
  // sheet was parsed at all.
  if (sheets.empty()) throw std::runtime_error("No readable sheets found in XLSX");
  return sheets;
}

SpreadsheetReaders::Rows SpreadsheetReaders::loadCsv(std::span<const std::uint8_t> bytes) {
  std::vector<std::vector<std::string>> parsed = CsvReader::parse(decodeUploadText(bytes), kMaxCells);
  Rows rows;
  rows.reserve(parsed.size());
  // The move iterators pass each field's string on to its cell instead of copying it. Rows keep
  // their own lengths and are not padded to a common width.
  for (std::vector<std::string>& fields : parsed)
    rows.emplace_back(std::make_move_iterator(fields.begin()), std::make_move_iterator(fields.end()));
  return rows;
}

}  // namespace tessarel
