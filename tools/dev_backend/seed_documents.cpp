#include "tools/dev_backend/seed_documents.h"

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <optional>
#include <vector>

#include "shared/src/files/zip_archive.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

std::string seedDocumentsEscaped(const std::string& text) {
  gchar* markup = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
  std::string result = markup;
  g_free(markup);
  return result;
}

ZipArchiveEntry part(std::string name, const std::string& xml) {
  const std::string text = kXmlDeclaration + xml;
  return ZipArchiveEntry{std::move(name), false, Bytes(text.begin(), text.end())};
}

std::string archived(const std::vector<ZipArchiveEntry>& entries) {
  // A fixed time, so that every start draws the same bytes and the same hash.
  const Bytes bytes = ZipArchive::encode(entries, 1735689600);
  return std::string(bytes.begin(), bytes.end());
}

std::string columnName(std::size_t index) {
  std::string name;
  for (std::size_t value = index + 1; value > 0; value = (value - 1) / 26) {
    name.insert(name.begin(), static_cast<char>('A' + (value - 1) % 26));
  }
  return name;
}

// The workbook's serial day number of "YYYY-MM-DD": days since 30 December 1899.
long serialDay(const std::string& date) {
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  if (std::sscanf(date.c_str(), "%d-%u-%u", &year, &month, &day) != 3) {
    throw SeedError("Seed workbook date \"" + date + "\" is not YYYY-MM-DD");
  }
  const std::chrono::year_month_day given{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
  if (!given.ok()) throw SeedError("Seed workbook date \"" + date + "\" is no day");
  using std::chrono::sys_days;
  return (sys_days(given) - sys_days(std::chrono::year(1899) / 12 / 30)).count();
}

std::string numberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// The styles: the plain format, then currency and date under the built-in ids 5 and 14, redeclared.
constexpr const char* kWorkbookStyles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"2\"><numFmt numFmtId=\"5\" formatCode=\"&quot;$&quot;#,##0.00\"/>"
    "<numFmt numFmtId=\"14\" formatCode=\"dd/mm/yyyy\"/></numFmts>"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
    "<borders count=\"1\"><border/></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"5\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
    "</styleSheet>";

class WorkbookWriter {
 public:
  std::string sheet(const Json& rows) {
    std::string xml = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (!rows[r].is_array()) throw SeedError("Seed workbook rows must be lists of cells");
      const std::string row = std::to_string(r + 1);
      xml += "<row r=\"" + row + "\">";
      for (std::size_t c = 0; c < rows[r].size(); ++c) xml += cell(rows[r][c], columnName(c) + row);
      xml += "</row>";
    }
    return xml + "</sheetData></worksheet>";
  }

  [[nodiscard]] std::string sharedStrings() const {
    std::string xml = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
                      std::to_string(strings_.size()) + "\" uniqueCount=\"" + std::to_string(strings_.size()) + "\">";
    for (const std::string& text : strings_)
      xml += "<si><t xml:space=\"preserve\">" + seedDocumentsEscaped(text) + "</t></si>";
    return xml + "</sst>";
  }

 private:
  std::string cell(const Json& value, const std::string& ref) {
    const std::string at = "<c r=\"" + ref + "\"";
    if (value.is_null()) return "";
    if (value.is_string()) {
      strings_.push_back(value.get<std::string>());
      return at + " t=\"s\"><v>" + std::to_string(strings_.size() - 1) + "</v></c>";
    }
    if (value.is_number()) return at + "><v>" + numberText(value.get<double>()) + "</v></c>";
    if (const std::optional<double> amount = value.is_object() ? readDouble(value, "currency") : std::nullopt) {
      return at + " s=\"1\"><v>" + numberText(*amount) + "</v></c>";
    }
    if (const std::optional<std::string> date = value.is_object() ? readString(value, "date") : std::nullopt) {
      return at + " s=\"2\"><v>" + std::to_string(serialDay(*date)) + "</v></c>";
    }
    throw SeedError("Seed workbook cell " + ref + " is no text, number, currency or date");
  }

  std::vector<std::string> strings_;
};

}  // namespace

std::string renderWorkbook(const Json& spec) {
  const Json* sheets = readArray(spec, "sheets");
  if (sheets == nullptr || sheets->empty()) throw SeedError("A seed workbook needs \"sheets\"");
  WorkbookWriter writer;
  std::vector<ZipArchiveEntry> entries;
  std::string types =
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
      "<Override PartName=\"/xl/styles.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
      "<Override PartName=\"/xl/sharedStrings.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
  std::string book =
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
  std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  std::vector<ZipArchiveEntry> worksheets;
  for (std::size_t i = 0; i < sheets->size(); ++i) {
    const Json& sheet = (*sheets)[i];
    const Json* rows = sheet.is_object() ? readArray(sheet, "rows") : nullptr;
    if (rows == nullptr) throw SeedError("A seed workbook sheet needs \"rows\"");
    const std::string number = std::to_string(i + 1);
    const std::string name = readString(sheet, "name").value_or("Sheet" + number);
    book +=
        "<sheet name=\"" + seedDocumentsEscaped(name) + "\" sheetId=\"" + number + "\" r:id=\"rId" + number + "\"/>";
    rels += "<Relationship Id=\"rId" + number +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
            "Target=\"worksheets/sheet" +
            number + ".xml\"/>";
    types += "<Override PartName=\"/xl/worksheets/sheet" + number +
             ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    worksheets.push_back(part("xl/worksheets/sheet" + number + ".xml", writer.sheet(*rows)));
  }
  const std::string next = std::to_string(sheets->size() + 1);
  rels += "<Relationship Id=\"rId" + next +
          "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
          "Target=\"styles.xml\"/><Relationship Id=\"rId" +
          std::to_string(sheets->size() + 2) +
          "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
          "Target=\"sharedStrings.xml\"/></Relationships>";
  entries.push_back(part("[Content_Types].xml", types + "</Types>"));
  entries.push_back(part("_rels/.rels",
                         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                         "<Relationship Id=\"rId1\" "
                         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                         "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"));
  entries.push_back(part("xl/workbook.xml", book + "</sheets></workbook>"));
  entries.push_back(part("xl/_rels/workbook.xml.rels", rels));
  entries.push_back(part("xl/styles.xml", kWorkbookStyles));
  for (ZipArchiveEntry& sheet : worksheets) entries.push_back(std::move(sheet));
  entries.push_back(part("xl/sharedStrings.xml", writer.sharedStrings()));
  return archived(entries);
}

std::string renderWordDocument(const Json& spec) {
  const Json* blocks = readArray(spec, "blocks");
  if (blocks == nullptr) throw SeedError("A seed Word document needs \"blocks\"");
  auto paragraph = [](const std::string& text, const char* style) {
    std::string xml = "<w:p>";
    if (style != nullptr) xml += std::string("<w:pPr><w:pStyle w:val=\"") + style + "\"/></w:pPr>";
    return xml + "<w:r><w:t xml:space=\"preserve\">" + seedDocumentsEscaped(text) + "</w:t></w:r></w:p>";
  };
  std::string body;
  for (const Json& block : *blocks) {
    if (const auto heading = block.is_object() ? readString(block, "heading") : std::nullopt) {
      body += paragraph(*heading, "Heading1");
    } else if (const auto text = block.is_object() ? readString(block, "paragraph") : std::nullopt) {
      body += paragraph(*text, nullptr);
    } else if (const Json* table = block.is_object() ? readArray(block, "table") : nullptr) {
      body += "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr>";
      for (const Json& row : *table) {
        body += "<w:tr>";
        for (const Json& cell : row)
          body += "<w:tc>" + paragraph(asString(cell, "table cell").value_or(""), nullptr) + "</w:tc>";
        body += "</w:tr>";
      }
      body += "</w:tbl>";
    } else {
      throw SeedError("A seed Word document block is no heading, paragraph or table");
    }
  }
  return archived(
      {part("[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "</Types>"),
       part("_rels/.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"word/document.xml\"/></Relationships>"),
       part("word/document.xml",
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" + body +
                "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>")});
}

std::string renderTone(const Json& spec) {
  constexpr std::uint32_t kRate = 16000;
  const double seconds = readDouble(spec, "seconds").value_or(5);
  const double frequency = readDouble(spec, "frequency").value_or(440);
  if (!(seconds > 0 && seconds <= 60) || !(frequency > 0 && frequency < kRate / 2.0)) {
    throw SeedError("A seed tone needs 0 < \"seconds\" <= 60 and a \"frequency\" below 8 kHz");
  }
  const auto samples = static_cast<std::uint32_t>(seconds * kRate);
  std::string wav;
  auto put = [&wav](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wav += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  wav += "RIFF";
  put(36 + samples * 2, 4);
  wav += "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(kRate, 4);
  put(kRate * 2, 4);
  put(2, 2);
  put(16, 2);
  wav += "data";
  put(samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    // A short fade at both ends, so that the tone starts and stops without a click.
    const double t = static_cast<double>(i) / kRate;
    const double fade = std::min({1.0, t / 0.05, (seconds - t) / 0.05});
    const double value = 0.4 * fade * std::sin(2 * std::numbers::pi * frequency * t);
    put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767))), 2);
  }
  return wav;
}

namespace {

// One group code and its value per line pair, as ASCII DXF writes them.
void group(std::string& out, int code, const std::string& value) { out += std::to_string(code) + "\n" + value + "\n"; }

void group(std::string& out, int code, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  group(out, code, std::string(text));
}

std::vector<double> numbersOf(const Json& entity, const char* key, std::size_t count) {
  const Json* list = readArray(entity, key);
  if (list == nullptr || list->size() < count) {
    throw SeedError(std::string("A seed drawing's \"") + key + "\" needs " + std::to_string(count) + " numbers");
  }
  std::vector<double> numbers;
  for (std::size_t i = 0; i < count; ++i) {
    if (!(*list)[i].is_number()) throw SeedError(std::string("A seed drawing's \"") + key + "\" holds no number");
    numbers.push_back((*list)[i].get<double>());
  }
  return numbers;
}

void writeEntity(std::string& out, const Json& entity) {
  const std::string layer = readString(entity, "layer").value_or("0");
  if (entity.contains("line")) {
    const std::vector<double> n = numbersOf(entity, "line", 4);
    group(out, 0, "LINE");
    group(out, 8, layer);
    group(out, 10, n[0]);
    group(out, 20, n[1]);
    group(out, 11, n[2]);
    group(out, 21, n[3]);
  } else if (const Json* points = readArray(entity, "polyline")) {
    group(out, 0, "LWPOLYLINE");
    group(out, 8, layer);
    group(out, 90, std::to_string(points->size()));
    group(out, 70, entity.value("closed", false) ? "1" : "0");
    for (const Json& point : *points) {
      if (!point.is_array() || point.size() < 2 || !point[0].is_number() || !point[1].is_number()) {
        throw SeedError("A seed drawing's polyline point is no [x, y]");
      }
      group(out, 10, point[0].get<double>());
      group(out, 20, point[1].get<double>());
    }
  } else if (entity.contains("circle")) {
    const std::vector<double> n = numbersOf(entity, "circle", 3);
    group(out, 0, "CIRCLE");
    group(out, 8, layer);
    group(out, 10, n[0]);
    group(out, 20, n[1]);
    group(out, 40, n[2]);
  } else if (entity.contains("arc")) {
    const std::vector<double> n = numbersOf(entity, "arc", 5);
    group(out, 0, "ARC");
    group(out, 8, layer);
    group(out, 10, n[0]);
    group(out, 20, n[1]);
    group(out, 40, n[2]);
    group(out, 50, n[3]);
    group(out, 51, n[4]);
  } else if (const Json* text = readArray(entity, "text")) {
    const std::vector<double> n = numbersOf(entity, "text", 3);
    if (text->size() < 4 || !(*text)[3].is_string()) throw SeedError("A seed drawing's text needs its words");
    group(out, 0, "TEXT");
    group(out, 8, layer);
    group(out, 10, n[0]);
    group(out, 20, n[1]);
    group(out, 40, n[2]);
    group(out, 1, (*text)[3].get<std::string>());
  } else {
    throw SeedError("A seed drawing entity is no line, polyline, circle, arc or text");
  }
}

}  // namespace

std::string renderDrawing(const Json& spec) {
  const Json* layers = readArray(spec, "layers");
  const Json* entities = readArray(spec, "entities");
  if (layers == nullptr || entities == nullptr) throw SeedError("A seed drawing needs \"layers\" and \"entities\"");
  std::string out;
  group(out, 0, "SECTION");
  group(out, 2, "HEADER");
  group(out, 9, "$INSUNITS");
  group(out, 70, "4");
  group(out, 0, "ENDSEC");
  group(out, 0, "SECTION");
  group(out, 2, "TABLES");
  group(out, 0, "TABLE");
  group(out, 2, "LAYER");
  group(out, 70, std::to_string(layers->size()));
  for (const Json& layer : *layers) {
    const std::optional<std::string> name = layer.is_object() ? readString(layer, "name") : std::nullopt;
    if (!name) throw SeedError("A seed drawing layer needs a \"name\"");
    group(out, 0, "LAYER");
    group(out, 2, *name);
    group(out, 70, "0");
    group(out, 62, std::to_string(layer.value("color", 7)));
    group(out, 6, "CONTINUOUS");
  }
  group(out, 0, "ENDTAB");
  group(out, 0, "ENDSEC");
  group(out, 0, "SECTION");
  group(out, 2, "ENTITIES");
  for (const Json& entity : *entities) {
    if (!entity.is_object()) throw SeedError("A seed drawing entity is no object");
    writeEntity(out, entity);
  }
  group(out, 0, "ENDSEC");
  group(out, 0, "EOF");
  return out;
}

}  // namespace tessarel::devbackend
