/*
 * Reads workbooks and CSV text into rows of strings, both bound by kMaxCells. loadExcelRaw() opens
 * the archive, gathers the shared strings, the declared sheets and the part each relationship id
 * points to, and then walks the cells of each sheet. Separately, fixNumFmtIdInXlsx() rewrites the
 * styles part of a workbook that declares number formats with ids below kFirstCustomNumFmtId and
 * packs the archive again.
 */
#include "app/screens/assessments/tender/widgets/viewers/spreadsheet_readers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>
#include <stdexcept>

#include "shared/src/files/office_xml.h"
#include "shared/src/utils/csv_reader.h"
#include "shared/src/utils/upload_text.h"

namespace tessarel {
namespace {

constexpr std::string_view kStylesPart = "xl/styles.xml";
constexpr std::string_view kAttribute = "numFmtId=\"";

// `at` must not lie past the end, or the unsigned subtraction wraps. The casts are needed because
// std::tolower is undefined for negative char values.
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
  std::size_t i = at + kAttribute.size();
  const std::size_t first = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  // At least one digit and the closing quote are required; `end` is left alone on failure.
  if (i == first || i >= text.size() || text[i] != '"') return std::nullopt;
  end = i + 1;
  return text.substr(first, i - first);
}

// Digits that overflow a long give 0, which lies outside the range to renumber, so such an id
// stays as it is.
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
    // A tag that is never closed is searched to the end of the text. The numFmts container starts
    // with the same characters, but is passed over when it has no id before its own closing
    // bracket.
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
    if (id >= 1 && id < SpreadsheetReaders::kFirstCustomNumFmtId) ids.insert(id);
    at = foundEnd;
  }
  return ids;
}

}  // namespace

// Reads the leading letters as a base 26 number with digits 1 to 26, then subtracts one: "C7"
// gives 2, and "AA1" gives 1 * 26 + 1 - 1 = 26. Without a leading letter the result is 0, as for
// column A.
std::size_t SpreadsheetReaders::columnRefToIndex(std::string_view reference) {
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

// Declarations and the cell formats that refer to them carry the same attribute, so it is replaced
// throughout the text to keep them tied together. Text without such ids comes back unchanged,
// which fixNumFmtIdInXlsx() takes as nothing to do.
std::string SpreadsheetReaders::fixNumFmtIdsInStylesXml(const std::string& styles) {
  const std::set<long> ids = declaredCustomIds(styles);
  if (ids.empty()) return styles;
  std::map<long, long> renumbered;
  long next = kFirstCustomNumFmtId;
  // The set is ordered, so ids 5 and 14 become the first custom id and the one after it.
  for (const long id : ids) renumbered[id] = next++;
  std::string result;
  result.reserve(styles.size() + 8 * ids.size());
  // Everything before `copied` is already dealt with in `result`; an id that stays does not move
  // it, so its text goes along with the next piece copied.
  std::size_t copied = 0;
  for (std::size_t at = styles.find(kAttribute); at != std::string::npos; at = styles.find(kAttribute, at)) {
    std::size_t end = 0;
    const std::optional<std::string_view> digits = idDigitsAt(styles, at, false, end);
    if (!digits) {
      // Steps past this match, or find() would return it forever.
      at += kAttribute.size();
      continue;
    }
    const auto found = renumbered.find(parsedId(*digits));
    if (found != renumbered.end()) {
      result.append(styles, copied, at - copied);
      result += std::string(kAttribute) + std::to_string(found->second) + "\"";
      copied = end;
    }
    at = end;
  }
  result.append(styles, copied, std::string::npos);
  return result;
}

// No value means either that nothing had to change or that the work failed; `failure`, which may
// be null, is written in the second case alone.
std::optional<SpreadsheetReaders::Bytes> SpreadsheetReaders::fixNumFmtIdInXlsx(std::span<const std::uint8_t> workbook,
                                                                               std::string* failure) {
  try {
    std::vector<ZipArchiveEntry> entries = OfficeXml::openArchive(workbook);
    bool rewritten = false;
    for (ZipArchiveEntry& entry : entries) {
      if (entry.isDirectory || entry.name != kStylesPart) continue;
      const std::string read(entry.bytes.begin(), entry.bytes.end());
      const std::string fixed = fixNumFmtIdsInStylesXml(read);
      if (fixed == read) continue;
      entry.bytes.assign(fixed.begin(), fixed.end());
      rewritten = true;
    }
    if (!rewritten) return std::nullopt;
    return ZipArchive::encode(entries, 0);
  } catch (const std::exception& error) {
    if (failure) *failure = std::string("Failed to fix numFmtId in XLSX: ") + error.what();
    return std::nullopt;
  }
}

// Throws when the workbook part is missing, the cell limit is passed, a shared string index is
// negative or no sheet can be read. A sheet whose relationship or part is not found is skipped.
SpreadsheetReaders::Sheets SpreadsheetReaders::loadExcelRaw(std::span<const std::uint8_t> workbook) {
  const std::vector<ZipArchiveEntry> entries = OfficeXml::openArchive(workbook);

  std::vector<std::string> sharedStrings;
  if (const ZipArchiveEntry* part = OfficeXml::find(entries, "xl/sharedStrings.xml")) {
    pugi::xml_document document;
    OfficeXml::parse(*part, document);
    // The position in this list is the index that cells refer to, so an empty string has to keep
    // its place.
    OfficeXml::forEachDescendant(document, "si",
                                 [&](const pugi::xml_node& si) { sharedStrings.push_back(OfficeXml::joinedRuns(si)); });
  }

  const ZipArchiveEntry* workbookPart = OfficeXml::find(entries, "xl/workbook.xml");
  if (!workbookPart) throw std::runtime_error("Invalid XLSX: missing workbook.xml");
  std::vector<std::pair<std::string, std::string>> declared;  // name, relationship id
  {
    pugi::xml_document document;
    OfficeXml::parse(*workbookPart, document);
    OfficeXml::forEachDescendant(document, "sheet", [&](const pugi::xml_node& sheet) {
      const pugi::xml_attribute name = sheet.attribute("name");
      // pugixml does not resolve namespaces, so the prefix is matched as written.
      const pugi::xml_attribute id = sheet.attribute("r:id");
      if (name && id) declared.emplace_back(name.value(), id.value());
    });
  }

  std::map<std::string, std::string> targets;
  if (const ZipArchiveEntry* part = OfficeXml::find(entries, "xl/_rels/workbook.xml.rels")) {
    pugi::xml_document document;
    OfficeXml::parse(*part, document);
    OfficeXml::forEachDescendant(document, "Relationship", [&](const pugi::xml_node& relationship) {
      const pugi::xml_attribute id = relationship.attribute("Id");
      const pugi::xml_attribute target = relationship.attribute("Target");
      if (id && target) targets[id.value()] = target.value();
    });
  }

  Sheets sheets;
  // Runs on across the sheets, so the limit holds for the workbook as a whole.
  std::size_t cells = 0;
  for (const auto& [name, relationshipId] : declared) {
    const auto target = targets.find(relationshipId);
    if (target == targets.end()) continue;
    const std::string& path = target->second;
    // A target with a leading slash counts from the archive's root, another from xl/:
    // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
    const std::string partName = path.starts_with('/') ? path.substr(1) : "xl/" + path;
    const ZipArchiveEntry* part = OfficeXml::find(entries, partName);
    if (!part) continue;
    pugi::xml_document document;
    OfficeXml::parse(*part, document);
    Rows rows;
    OfficeXml::forEachDescendant(document, "row", [&](const pugi::xml_node& rowNode) {
      std::vector<std::pair<std::size_t, std::string>> values;
      OfficeXml::forEachDescendant(rowNode, "c", [&](const pugi::xml_node& cell) {
        std::string value;
        if (const pugi::xml_node v = cell.child("v")) value = OfficeXml::textContent(v);
        const std::string_view type = cell.attribute("t").value();
        if (type == "s") {
          long index = 0;
          const auto [ptr, error] = std::from_chars(value.data(), value.data() + value.size(), index);
          // An index that is not a whole number or lies past the list leaves the cell's raw text
          // in place.
          if (error == std::errc() && ptr == value.data() + value.size()) {
            if (index < 0) throw std::runtime_error("Negative shared string index " + value);
            if (static_cast<std::size_t>(index) < sharedStrings.size()) value = sharedStrings[index];
          }
        } else if (type == "b") {
          value = value == "1" ? "TRUE" : "FALSE";
        } else if (type == "inlineStr") {
          value = OfficeXml::joinedRuns(cell);
        }
        values.emplace_back(columnRefToIndex(cell.attribute("r").value()), std::move(value));
      });
      // Cells may be sparse: with A1 and D1 alone, the width is 4 and the two between stay empty.
      std::size_t width = 0;
      for (const auto& [column, value] : values) width = std::max(width, column + 1);
      // Counted before the row is allocated, so a far column reference is refused without taking
      // the memory. An empty row counts as one, which bounds the number of rows too.
      cells += std::max<std::size_t>(width, 1);
      if (cells > kMaxCells)
        throw std::runtime_error("The workbook has more than " + std::to_string(kMaxCells) + " cells");
      Row row(width);
      // If two cells name the same column, the later one wins.
      for (auto& [column, value] : values) row[column] = std::move(value);
      rows.push_back(std::move(row));
    });
    sheets.emplace_back(name, std::move(rows));
  }
  if (sheets.empty()) throw std::runtime_error("No readable sheets found in XLSX");
  return sheets;
}

// Decodes the bytes to text first, then hands the parser the cell limit that workbooks have.
SpreadsheetReaders::Rows SpreadsheetReaders::loadCsv(std::span<const std::uint8_t> bytes) {
  return CsvReader::parse(decodeUploadText(bytes), kMaxCells);
}

}  // namespace tessarel
