/*
 * Turns JSON seed specs into the bytes of sample files: an xlsx workbook, a docx document, a WAV
 * tone and an ASCII DXF drawing. The four render functions do not depend on each other and keep no
 * state between calls; each returns its file as a std::string used as a byte buffer. The two
 * Office formats build their XML as text, turn it into archive entries with part and hand the list
 * to archived, while the tone and the drawing append straight to one string. Specs that fail a
 * check raise SeedError, so the caller gets a whole file or an exception, not a partial result.
 */
#include "tools/dev_backend/seed_documents.h"

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <vector>

#include "shared/src/files/zip_archive.h"
#include "tools/dev_backend/seed_objects.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

namespace {

using Bytes = std::vector<std::uint8_t>;

// part puts this in front of the XML it is given, so the XML strings built below must start at
// their root element.
constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Escapes text for use both between tags and inside quoted attributes, since g_markup_escape_text
// also replaces quotes: R&D "A" becomes R&amp;D &quot;A&quot;. Use it once for each value; a
// second pass would turn &amp; into &amp;amp;.
std::string seedDocumentsEscaped(const std::string& text) {
  gchar* markup = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
  std::string result = markup;
  // GLib allocates the escaped copy and leaves it to the caller, so it is released here once its
  // text is in the std::string.
  g_free(markup);
  return result;
}

// Makes an archive entry of an XML part. Binary content such as pictures and fonts must not go
// through here, because the declaration in front would corrupt it; those entries are built
// directly from their bytes.
ZipArchiveEntry part(std::string name, const std::string& xml) {
  const std::string text = kXmlDeclaration + xml;
  return ZipArchiveEntry{std::move(name), false, Bytes(text.begin(), text.end())};
}

// A font file of the system, or nothing when it is not installed: the seed document then falls back to its
// other fonts rather than failing the start.
std::optional<Bytes> seedFontFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The cap is 32 MiB, or 33554432 bytes, and a file of exactly that size still passes. An empty
  // or larger file counts as not installed, so the caller has a single case to handle.
  if (bytes.empty() || bytes.size() > (32U << 20)) return std::nullopt;
  return bytes;
}

// Packs the finished parts into the zip container that xlsx and docx share. The entries are passed
// on in the order the caller listed them.
std::string archived(const std::vector<ZipArchiveEntry>& entries) {
  // A fixed time, so that every start draws the same bytes and the same hash.
  const Bytes bytes = ZipArchive::encode(entries, 1735689600);
  // The string carries raw zip bytes, zero bytes among them, so it must be handled by its size and
  // not as a C string.
  return std::string(bytes.begin(), bytes.end());
}

// Turns a zero-based column index into the letters of a cell reference: 0 gives A, 25 gives Z, 26
// gives AA and 701 gives ZZ.
std::string columnName(std::size_t index) {
  std::string name;
  // The letters are digits from 1 to 26 with no zero, hence the minus one before both the
  // remainder and the division. For index 26 the value is 27: 26 % 26 gives A, 26 / 26 leaves 1,
  // which gives another A, and then 0 ends the loop.
  for (std::size_t value = index + 1; value > 0; value = (value - 1) / 26) {
    name.insert(name.begin(), static_cast<char>('A' + (value - 1) % 26));
  }
  return name;
}

// The workbook's serial day number of "YYYY-MM-DD": days since 30 December 1899.
long serialDay(const std::string& date) {
  // These types match the %d and %u conversions of the sscanf below and must change together with
  // them.
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  if (std::sscanf(date.c_str(), "%d-%u-%u", &year, &month, &day) != 3) {
    throw SeedError("Seed workbook date \"" + date + "\" is not YYYY-MM-DD");
  }
  const std::chrono::year_month_day given{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
  // Reading three numbers does not make a date: 2025-02-30 gets this far and is refused here,
  // before sys_days could turn it into a day in March.
  if (!given.ok()) throw SeedError("Seed workbook date \"" + date + "\" is no day");
  using std::chrono::sys_days;
  // Both dates become whole day counts, so no time zone or hour plays a part. 2025-01-01 gives
  // 45658, and 1900-03-01 gives 61.
  return (sys_days(given) - sys_days(std::chrono::year(1899) / 12 / 30)).count();
}

// Writes a number for a cell value with up to 15 significant digits, which hides binary rounding
// noise: 0.1 + 0.2 comes out as 0.3 and 5.0 as 5. The longest result, with sign, point and
// exponent, fits well within the 32 bytes.
std::string numberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// The styles: the plain format, then currency and date under the built-in ids 5 and 14, redeclared, a percentage and
// a 12-hour time under built-in ids, and an elapsed time of hours and minutes under a custom id.
constexpr const char* kWorkbookStyles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"3\"><numFmt numFmtId=\"5\" formatCode=\"&quot;$&quot;#,##0.00\"/>"
    "<numFmt numFmtId=\"14\" formatCode=\"dd/mm/yyyy\"/><numFmt numFmtId=\"170\" formatCode=\"[h]:mm\"/></numFmts>"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
    "<borders count=\"1\"><border/></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"6\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"5\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"10\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"18\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"170\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
    "</styleSheet>";

// The workbook's fraction of a day of "H:MM"; a time of day stays below 24 hours, a duration may pass them.
double dayFraction(const std::string& text, bool timeOfDay) {
  // Unsigned values match the %u conversions, and end is there only to catch text after the
  // minutes.
  unsigned hours = 0;
  unsigned minutes = 0;
  char end = 0;
  // Exactly two conversions must succeed. With 8:30 the %c finds nothing and the result is 2; with
  // 8:30x it reads the x, the result is 3 and the text is refused.
  if (std::sscanf(text.c_str(), "%u:%u%c", &hours, &minutes, &end) != 2 || minutes > 59 || (timeOfDay && hours > 23) ||
      hours > 9999) {
    throw SeedError("Seed workbook time \"" + text + "\" is not H:MM" + (timeOfDay ? " of one day" : ""));
  }
  // Counts minutes and divides by the 1440 of a day: 12:00 is 720 / 1440 = 0.5, and a duration of
  // 36:00 is 2160 / 1440 = 1.5. The 60.0 makes the sum a double, so the division keeps its
  // fraction.
  return (hours * 60.0 + minutes) / 1440.0;
}

// Writes worksheet XML and gathers the text cells of all sheets in one table on the way. Use one
// writer for a whole workbook, since cells refer to their text by its index in that table, and
// call sharedStrings only after the last call of sheet.
class WorkbookWriter {
 public:
  // Renders one sheet from an array of row arrays. Rows may differ in length, and an empty row
  // still gets its element.
  std::string sheet(const Json& rows) {
    std::string xml = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (!rows[r].is_array()) throw SeedError("Seed workbook rows must be lists of cells");
      // Spreadsheet rows count from 1 while the JSON array counts from 0, so the cell at r = 0, c
      // = 1 gets the reference B1.
      const std::string row = std::to_string(r + 1);
      xml += "<row r=\"" + row + "\">";
      for (std::size_t c = 0; c < rows[r].size(); ++c) xml += cell(rows[r][c], columnName(c) + row);
      xml += "</row>";
    }
    return xml + "</sheetData></worksheet>";
  }

  [[nodiscard]] std::string sharedStrings() const {
    // Each text cell adds its own entry, repeated texts included, so the number of uses and the
    // number of entries are the same figure.
    std::string xml = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
                      std::to_string(strings_.size()) + "\" uniqueCount=\"" + std::to_string(strings_.size()) + "\">";
    for (const std::string& text : strings_)
      xml += "<si><t xml:space=\"preserve\">" + seedDocumentsEscaped(text) + "</t></si>";
    return xml + "</sst>";
  }

 private:
  // Maps one JSON value to a cell element and appends to strings_ when it is text. The s attribute
  // is a position in cellXfs of kWorkbookStyles, counted from 0: 1 is currency, 2 date, 3 percent,
  // 4 time of day and 5 duration. Reordering those xf elements changes the look of the cells here.
  std::string cell(const Json& value, const std::string& ref) {
    const std::string at = "<c r=\"" + ref + "\"";
    // A null leaves a gap. The cells after it keep their columns, because sheet derives each
    // reference from the position in the row and not from the cells written so far.
    if (value.is_null()) return "";
    if (value.is_string()) {
      // The text is stored first and the cell then holds only its index: the first text of the
      // workbook gets 0, and the next one gets 1 even when it is on another sheet.
      strings_.push_back(value.get<std::string>());
      return at + " t=\"s\"><v>" + std::to_string(strings_.size() - 1) + "</v></c>";
    }
    if (value.is_number()) return at + "><v>" + numberText(value.get<double>()) + "</v></c>";
    // Objects are told apart by their key, tested in the order currency, date, percent, time,
    // duration; the first that yields a value wins. The is_object test comes first, so that other
    // kinds of value go on to the error at the end.
    if (const std::optional<double> amount = value.is_object() ? readDouble(value, "currency") : std::nullopt) {
      return at + " s=\"1\"><v>" + numberText(*amount) + "</v></c>";
    }
    if (const std::optional<std::string> date = value.is_object() ? readString(value, "date") : std::nullopt) {
      return at + " s=\"2\"><v>" + std::to_string(serialDay(*date)) + "</v></c>";
    }
    // The share is the fraction itself, not a count of hundredths: 0.25 is stored as 0.25 and the
    // percentage format shows it as 25.00%.
    if (const std::optional<double> share = value.is_object() ? readDouble(value, "percent") : std::nullopt) {
      return at + " s=\"3\"><v>" + numberText(*share) + "</v></c>";
    }
    if (const std::optional<std::string> time = value.is_object() ? readString(value, "time") : std::nullopt) {
      return at + " s=\"4\"><v>" + numberText(dayFraction(*time, true)) + "</v></c>";
    }
    // Unlike a time, a duration may pass 24 hours, so 30:15 is accepted here and refused under
    // "time".
    if (const std::optional<std::string> span = value.is_object() ? readString(value, "duration") : std::nullopt) {
      return at + " s=\"5\"><v>" + numberText(dayFraction(*span, false)) + "</v></c>";
    }
    // Booleans and arrays end up here too, as do objects with none of the known keys; the
    // reference in the message points to the cell at fault.
    throw SeedError("Seed workbook cell " + ref + " is no text, number, currency, date, percent, time or duration");
  }

  // Text cells in the order they were rendered. The list only grows, as cells already written hold
  // indices into it.
  std::vector<std::string> strings_;
};

}  // namespace

// Builds the xlsx package. Content types, workbook and relationships grow side by side in one
// loop, and the strings are closed only when the parts are added at the end.
std::string renderWorkbook(const Json& spec) {
  const Json* sheets = readArray(spec, "sheets");
  // An empty list is refused as well, because a workbook needs at least one sheet.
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
  // Sheets are rendered during the loop but kept apart, so that the package parts that describe
  // them can come before them in the archive.
  std::vector<ZipArchiveEntry> worksheets;
  for (std::size_t i = 0; i < sheets->size(); ++i) {
    const Json& sheet = (*sheets)[i];
    const Json* rows = sheet.is_object() ? readArray(sheet, "rows") : nullptr;
    if (rows == nullptr) throw SeedError("A seed workbook sheet needs \"rows\"");
    // This one number ties a sheet together: for 2, the workbook entry points to rId2, the
    // relationship rId2 targets worksheets/sheet2.xml, and the content type and the part use that
    // same file name.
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
  // Styles and shared strings take the ids after those of the sheets. With two sheets these are
  // rId3 and rId4, so no id is used twice.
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
  // This has to follow the loop over the sheets, as the writer knows all texts only once each
  // sheet has been rendered.
  entries.push_back(part("xl/sharedStrings.xml", writer.sharedStrings()));
  return archived(entries);
}

// Builds the docx package. Each block appends its XML to body in the order of the spec; pictures
// also add an entry to media and a line to relationships, and all three are put into parts after
// the loop.
std::string renderWordDocument(const Json& spec) {
  const Json* blocks = readArray(spec, "blocks");
  if (blocks == nullptr) throw SeedError("A seed Word document needs \"blocks\"");
  // The text is escaped here, while properties is inserted as ready-made XML, so callers pass it
  // markup only. xml:space="preserve" keeps spaces at the ends of the text.
  auto paragraph = [](const std::string& text, const std::string& properties) {
    std::string xml = "<w:p>";
    if (!properties.empty()) xml += "<w:pPr>" + properties + "</w:pPr>";
    return xml + "<w:r><w:t xml:space=\"preserve\">" + seedDocumentsEscaped(text) + "</w:t></w:r></w:p>";
  };
  const auto style = [](const std::string& id) { return "<w:pStyle w:val=\"" + id + "\"/>"; };
  const std::optional<std::string> font = readString(spec, "fontName");
  const std::optional<std::string> fontFile = readString(spec, "fontFile");
  std::vector<ZipArchiveEntry> media;
  std::string relationships;
  std::string body;
  for (const Json& block : *blocks) {
    if (!block.is_object()) throw SeedError("A seed Word document block is no object");
    // The key decides the kind of block, and the first branch that matches takes it: a block with
    // both a heading and a paragraph gives only the heading.
    if (const auto heading = readString(block, "heading")) {
      const auto level = readInt(block, "level").value_or(1);
      // styles.xml below defines just Heading1 and Heading2. A third level needs a style there
      // before this range may grow.
      if (level < 1 || level > 2) throw SeedError("A seed Word heading has level 1 or 2");
      body += paragraph(*heading, style("Heading" + std::to_string(level)));
    } else if (const auto text = readString(block, "paragraph")) {
      body +=
          paragraph(*text, readString(block, "align") ? "<w:jc w:val=\"" + *readString(block, "align") + "\"/>" : "");
    } else if (const Json* items = readArray(block, "numbered")) {
      for (const Json& item : *items) {
        // An array inside the list is a run of sub-items, and a plain item is wrapped in an array
        // of one so that both take the same path. ["a", ["b", "c"], "d"] is numbered 1., 1.a.,
        // 1.b. and 2. Lists share numId 1, so a later list block carries on the count.
        const bool nested = item.is_array();
        for (const Json& entry : nested ? item : Json::array({item})) {
          body += paragraph(
              asString(entry, "list item").value_or(""),
              "<w:numPr><w:ilvl w:val=\"" + std::string(nested ? "1" : "0") + "\"/><w:numId w:val=\"1\"/></w:numPr>");
        }
      }
    } else if (const Json* table = readArray(block, "table")) {
      body +=
          "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>"
          "<w:top w:val=\"single\" w:sz=\"4\"/><w:left w:val=\"single\" w:sz=\"4\"/><w:bottom w:val=\"single\" "
          "w:sz=\"4\"/><w:right w:val=\"single\" w:sz=\"4\"/><w:insideH w:val=\"single\" w:sz=\"4\"/>"
          "<w:insideV w:val=\"single\" w:sz=\"4\"/></w:tblBorders></w:tblPr>";
      // Column widths are in twentieths of a point, so 1440 is one inch. Without a grid the
      // element is left out, and an entry that is no number counts as 0.
      if (const Json* grid = readArray(block, "grid")) {
        body += "<w:tblGrid>";
        for (const Json& width : *grid) {
          body += "<w:gridCol w:w=\"" + std::to_string(width.is_number() ? width.get<int>() : 0) + "\"/>";
        }
        body += "</w:tblGrid>";
      }
      // The first row of each table is its header and gets the shaded background; the flag drops
      // once that row is written.
      bool header = true;
      for (const Json& row : *table) {
        body += "<w:tr>";
        // A cell is its text, or {"text": ..., "span": columns, "merge": "restart" | "continue"}.
        for (const Json& cell : row) {
          // The properties are added in the order gridSpan, vMerge, shd, which is the order the
          // WordprocessingML schema asks for inside tcPr.
          std::string properties;
          std::string text;
          if (cell.is_object()) {
            text = readString(cell, "text").value_or("");
            if (const auto span = readInt(cell, "span"))
              properties += "<w:gridSpan w:val=\"" + std::to_string(*span) + "\"/>";
            if (const auto merge = readString(cell, "merge")) {
              // Only the top cell of a vertical merge says restart; a vMerge without a value
              // continues the cell above.
              properties += *merge == "restart" ? "<w:vMerge w:val=\"restart\"/>" : "<w:vMerge/>";
            }
          } else {
            text = asString(cell, "table cell").value_or("");
          }
          if (header) properties += "<w:shd w:val=\"clear\" w:fill=\"D9E2F3\"/>";
          // The paragraph is written even for an empty text, because a table cell must contain at
          // least one.
          body += "<w:tc>" + (properties.empty() ? "" : "<w:tcPr>" + properties + "</w:tcPr>") + paragraph(text, "") +
                  "</w:tc>";
        }
        body += "</w:tr>";
        header = false;
      }
      body += "</w:tbl>";
    } else if (const Json* picture = readObject(block, "picture")) {
      // Numbers come from the size of media before the push: the first picture is rPic1 and
      // media/image1.png, and the docPr id, read after the push, is 1 as well.
      const std::string id = "rPic" + std::to_string(media.size() + 1);
      const std::string name = "media/image" + std::to_string(media.size() + 1) + ".png";
      // The picture object is itself a seed spec and goes through the general renderer. Its bytes
      // must be PNG, as the name ends in .png and the content types declare that extension as
      // image/png.
      const std::string png = renderSeedObject(*picture);
      // The archive path needs the word/ folder, whereas the relationship target leaves it out,
      // being relative to the folder of document.xml.
      media.push_back({"word/" + name, false, std::vector<std::uint8_t>(png.begin(), png.end())});
      relationships += "<Relationship Id=\"" + id +
                       "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                       "Target=\"" +
                       name + "\"/>";
      // 9525 EMU to the pixel at 96 px to the inch.
      const auto emu = [&](const char* key, long fallback) {
        // The default 480 by 360 pixels thus become 4572000 by 3429000 EMU.
        return std::to_string(readInt(*picture, key).value_or(fallback) * 9525);
      };
      body += "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:drawing><wp:inline><wp:extent cx=\"" +
              emu("width", 480) + "\" cy=\"" + emu("height", 360) + "\"/><wp:docPr id=\"" +
              std::to_string(media.size()) +
              "\" name=\"Picture\"/><a:graphic><a:graphicData "
              "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill><a:blip "
              "r:embed=\"" +
              id +
              "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>"
              "</w:r></w:p>";
    } else if (const auto section = readString(block, "section")) {
      // Ends the portrait section so far; what follows is in the section of the body's end.
      body +=
          "<w:p><w:pPr><w:sectPr><w:footerReference w:type=\"default\" r:id=\"rFooter\"/><w:pgSz w:w=\"11906\" "
          "w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\"/>"
          "</w:sectPr></w:pPr></w:p>";
    } else if (const auto fontText = readString(block, "fontParagraph")) {
      // Names the spec's font for this run alone, in both ascii and hAnsi, so that accented Latin
      // letters use it as well as plain ones. The embedded face below is registered under the same
      // name.
      body += "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"" + seedDocumentsEscaped(font.value_or("")) + "\" w:hAnsi=\"" +
              seedDocumentsEscaped(font.value_or("")) + "\"/></w:rPr><w:t xml:space=\"preserve\">" +
              seedDocumentsEscaped(*fontText) + "</w:t></w:r></w:p>";
    } else {
      throw SeedError("A seed Word document block is no heading, paragraph, list, table, picture or section");
    }
  }
  // Affects only the last section, whose properties stand at the end of the body; sections closed
  // by a block stay portrait A4. Values other than "landscape" mean portrait. Landscape swaps
  // width and height as well as setting orient.
  const bool landscape = readString(spec, "lastSection").value_or("") == "landscape";
  const std::string footer = readString(spec, "footer").value_or("");
  constexpr const char* kMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  // The document and the footer both open with this set of prefixes, so a prefix used in either
  // has to be declared here.
  const std::string namespaces = std::string("xmlns:w=\"") + kMain +
                                 "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                                 "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                                 "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                                 "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";
  std::vector<ZipArchiveEntry> parts = {
      part("[Content_Types].xml",
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Default Extension=\"png\" ContentType=\"image/png\"/>"
           "<Default Extension=\"odttf\" ContentType=\"application/vnd.openxmlformats-officedocument.obfuscatedFont\"/>"
           "<Override PartName=\"/word/document.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
           "</Types>"),
      part("_rels/.rels",
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
           "Target=\"word/document.xml\"/></Relationships>"),
      part("word/styles.xml",
           std::string("<w:styles xmlns:w=\"") + kMain +
               "\"><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\" "
               "w:hAnsiTheme=\"minorHAnsi\"/><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr>"
               "<w:spacing w:after=\"160\" w:line=\"259\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults>"
               "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
               "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/><w:basedOn "
               "w:val=\"Normal\"/><w:pPr><w:spacing w:before=\"240\" w:after=\"120\"/></w:pPr><w:rPr><w:rFonts "
               "w:asciiTheme=\"majorHAnsi\" w:hAnsiTheme=\"majorHAnsi\"/><w:b/><w:color w:val=\"2F5496\" "
               "w:themeColor=\"accent1\"/><w:sz w:val=\"36\"/></w:rPr></w:style>"
               "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/><w:basedOn "
               "w:val=\"Heading1\"/><w:rPr><w:sz w:val=\"28\"/></w:rPr></w:style></w:styles>"),
      part("word/theme/theme1.xml",
           "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office\">"
           "<a:themeElements><a:clrScheme name=\"Seed\"><a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/>"
           "</a:dk1><a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1><a:accent1><a:srgbClr "
           "val=\"2F5496\"/></a:accent1></a:clrScheme><a:fontScheme name=\"Seed\"><a:majorFont><a:latin "
           "typeface=\"Liberation Sans\"/></a:majorFont><a:minorFont><a:latin typeface=\"Roboto\"/></a:minorFont>"
           "</a:fontScheme></a:themeElements></a:theme>"),
      part("word/numbering.xml",
           std::string("<w:numbering xmlns:w=\"") + kMain +
               "\"><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt "
               "w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/>"
               "</w:pPr></w:lvl><w:lvl w:ilvl=\"1\"><w:start w:val=\"1\"/><w:numFmt w:val=\"lowerLetter\"/>"
               "<w:lvlText w:val=\"%1.%2.\"/><w:pPr><w:ind w:left=\"1440\" w:hanging=\"540\"/></w:pPr></w:lvl>"
               "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>"),
      part("word/footer1.xml", "<w:ftr " + namespaces +
                                   "><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t "
                                   "xml:space=\"preserve\">" +
                                   seedDocumentsEscaped(footer) + "</w:t></w:r></w:p></w:ftr>"),
      part("word/_rels/document.xml.rels",
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rFooter\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer\" "
           "Target=\"footer1.xml\"/>" +
               relationships + "</Relationships>"),
      part("word/document.xml",
           "<w:document " + namespaces + "><w:body>" + body +
               "<w:sectPr><w:footerReference w:type=\"default\" r:id=\"rFooter\"/>" +
               (landscape ? "<w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"
                          : "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>") +
               "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\"/></w:sectPr></w:body>"
               "</w:document>")};
  // Embedding needs a font name, a file path and a file that seedFontFile accepts. If one of them
  // is missing, the font parts are left out and the rest of the document is still written.
  if (std::optional<Bytes> read = font && fontFile ? seedFontFile(*fontFile) : std::nullopt) {
    // The face embedded as Word obfuscates it: its first 32 bytes XORed with the key's bytes, last pair first.
    Bytes face = std::move(*read);
    constexpr const char* kFontKey = "{3F2A6B1C-8D4E-4A7B-9C0D-5E6F7A8B9C1D}";
    // The same digits as kFontKey without braces and hyphens. A reader takes the key from the font
    // table to undo the XOR, so the two must change together.
    const std::string hex = "3F2A6B1C8D4E4A7B9C0D5E6F7A8B9C1D";
    for (std::size_t i = 0; i < 32 && i < face.size(); ++i) {
      // Walks the 16 pairs from the back, twice: i = 0 reads at offset 30, i = 15 at offset 0 and
      // i = 16 at 30 again. The size test in the loop covers a face shorter than 32 bytes.
      const std::size_t at = 30 - 2 * (i % 16);
      face[i] ^= static_cast<std::uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16));
    }
    parts.push_back({"word/fonts/font1.odttf", false, std::move(face)});
    parts.push_back(part("word/fontTable.xml", std::string("<w:fonts xmlns:w=\"") + kMain +
                                                   "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/"
                                                   "2006/relationships\"><w:font w:name=\"" +
                                                   seedDocumentsEscaped(*font) +
                                                   "\"><w:embedRegular r:id=\"rFont1\" "
                                                   "w:fontKey=\"" +
                                                   kFontKey + "\"/></w:font></w:fonts>"));
    parts.push_back(part("word/_rels/fontTable.xml.rels",
                         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                         "<Relationship Id=\"rFont1\" "
                         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/font\" "
                         "Target=\"fonts/font1.odttf\"/></Relationships>"));
  }
  for (ZipArchiveEntry& entry : media) parts.push_back(std::move(entry));
  return archived(parts);
}

// Builds a mono 16-bit PCM WAV file with a sine tone, 5 seconds of 440 Hz unless the spec says
// otherwise.
std::string renderTone(const Json& spec) {
  constexpr std::uint32_t kRate = 16000;
  const double seconds = readDouble(spec, "seconds").value_or(5);
  const double frequency = readDouble(spec, "frequency").value_or(440);
  // Written as a negated range so that NaN fails too. The upper frequency limit is half the sample
  // rate, above which a tone cannot be represented, and 60 seconds come to 1920000 data bytes, far
  // below what the 32-bit size fields hold.
  if (!(seconds > 0 && seconds <= 60) || !(frequency > 0 && frequency < kRate / 2.0)) {
    throw SeedError("A seed tone needs 0 < \"seconds\" <= 60 and a \"frequency\" below 8 kHz");
  }
  const auto samples = static_cast<std::uint32_t>(seconds * kRate);
  std::string wav;
  // WAV stores numbers with the low byte first, whatever the machine's own order: put(16000, 4)
  // writes 80 3E 00 00.
  auto put = [&wav](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wav += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  wav += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36, plus two bytes a sample. Five seconds are 80000 samples, so it is
  // 160036.
  put(36 + samples * 2, 4);
  wav += "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(kRate, 4);
  // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from
  // mono 16-bit samples and must change with the sample format.
  put(kRate * 2, 4);
  put(2, 2);
  put(16, 2);
  wav += "data";
  put(samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    // A short fade at both ends, so that the tone starts and stops without a click.
    const double t = static_cast<double>(i) / kRate;
    // The ramps last 0.05 s, or 800 samples, and the smallest of the three terms wins. A tone
    // shorter than 0.1 s does not reach full level: at 0.06 s the ramps meet at 0.6.
    const double fade = std::min({1.0, t / 0.05, (seconds - t) / 0.05});
    const double value = 0.4 * fade * std::sin(2 * std::numbers::pi * frequency * t);
    // The peak is 0.4 * 32767, about 13107, so the value fits 16 bits. Going through int16_t and
    // then uint16_t keeps the two's complement pattern of negative samples: -1 is written as FF
    // FF.
    put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767))), 2);
  }
  return wav;
}

namespace {

// One group code and its value per line pair, as ASCII DXF writes them.
void group(std::string& out, int code, const std::string& value) { out += std::to_string(code) + "\n" + value + "\n"; }

// Writes coordinates with three decimals, 12.5 as 12.500. An int argument would also choose this
// overload and come out as 4.000, which is why whole-number groups are passed as strings.
void group(std::string& out, int code, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  group(out, code, std::string(text));
}

// Reads the first count numbers of the array under key. Further elements are ignored, which lets
// "text" keep its words in fourth place behind three numbers.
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

// Writes one entity as its type, its layer and then its geometry. Group codes give the values
// their meaning: 10 and 20 are the x and y of the first point, 11 and 21 those of a line's end,
// and 40 is a radius or a text height.
void writeEntity(std::string& out, const Json& entity) {
  // Layer 0 exists in every DXF drawing, so it serves entities that name none.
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
    // The vertex count comes before the vertices and must equal the number of 10 and 20 pairs
    // written below.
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
    // Centre x and y, radius, then start and end angle in degrees; DXF draws arcs counterclockwise
    // from start to end, so swapping the two angles gives the other part of the circle.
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
    // numbersOf has checked only the first three elements, so the fourth is tested here before it
    // is read.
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

// Builds the drawing in the order header, layer table, entities. Both arrays must be present but
// may be empty. An error halfway leaves nothing behind, since the text is in a local string until
// it is returned.
std::string renderDrawing(const Json& spec) {
  const Json* layers = readArray(spec, "layers");
  const Json* entities = readArray(spec, "entities");
  if (layers == nullptr || entities == nullptr) throw SeedError("A seed drawing needs \"layers\" and \"entities\"");
  std::string out;
  group(out, 0, "SECTION");
  group(out, 2, "HEADER");
  group(out, 9, "$INSUNITS");
  // In DXF, unit 4 is the millimetre, so the coordinates of the spec are read as millimetres.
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
    // Colour is an index of the DXF palette, and 7, the usual black or white, stands in when the
    // spec gives none.
    group(out, 62, std::to_string(layer.value("color", 7)));
    group(out, 6, "CONTINUOUS");
  }
  // The table has to be closed before its section, and the final EOF group ends the file.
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
