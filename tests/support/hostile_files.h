#pragma once

// Small files that unfold into huge ones, built by the tests and benchmarks that need them (never checked in): each
// is a few kilobytes on disk and claims, or inflates to, far more than any viewer may hold.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/files/zip_archive.h"

namespace tessarel::test {

using HostileBytes = std::vector<std::uint8_t>;

// A 35-byte GIF whose header declares 30000 × 30000 pixels.
inline HostileBytes hugeGifHeader() {
  return {'G',  'I',  'F', '8', '9', 'a', 0x30, 0x75, 0x30, 0x75, 0x80, 0,    0,    0,    0,    0,    0xFF, 0xFF,
          0xFF, 0x2C, 0,   0,   0,   0,   0x30, 0x75, 0x30, 0x75, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
}

// An SVG of about a hundred bytes declaring 30000 × 30000 pixels; decoders read it whatever it is named.
inline HostileBytes hugeSvg() {
  const std::string_view svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30000\" height=\"30000\"><rect width=\"9\" "
      "height=\"9\"/></svg>";
  return {svg.begin(), svg.end()};
}

inline ZipArchiveEntry xmlEntry(std::string name, std::string_view xml) {
  return {std::move(name), false, HostileBytes(xml.begin(), xml.end())};
}

// A workbook of one sheet whose `cells` cells (rows of ten) all show one shared string of `stringBytes` bytes.
inline HostileBytes workbookSharingOneString(std::size_t cells, std::size_t stringBytes) {
  std::string sheet = "<worksheet><sheetData>";
  for (std::size_t i = 0; i < cells; ++i) {
    if (i % 10 == 0) sheet += (i ? "</row><row>" : "<row>");
    sheet += "<c t=\"s\"><v>0</v></c>";
  }
  sheet += "</row></sheetData></worksheet>";
  const std::string shared = "<sst><si><t>" + std::string(stringBytes, 'w') + "</t></si></sst>";
  return ZipArchive::encode(
      {xmlEntry("xl/workbook.xml",
                "<workbook><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"),
       xmlEntry("xl/_rels/workbook.xml.rels",
                "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"),
       xmlEntry("xl/sharedStrings.xml", shared), xmlEntry("xl/worksheets/sheet1.xml", sheet)},
      0);
}

// A workbook whose styles part is `count` empty elements.
inline HostileBytes workbookWithEmptyStyleElements(std::size_t count) {
  std::string styles = "<styleSheet>";
  styles.reserve(styles.size() + 4 * count + 16);
  for (std::size_t i = 0; i < count; ++i) styles += "<a/>";
  styles += "</styleSheet>";
  return ZipArchive::encode(
      {xmlEntry("xl/workbook.xml",
                "<workbook><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"),
       xmlEntry("xl/_rels/workbook.xml.rels",
                "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"),
       xmlEntry("xl/styles.xml", styles), xmlEntry("xl/worksheets/sheet1.xml", "<worksheet><sheetData/></worksheet>")},
      0);
}

// A Word document of `body` (WordprocessingML body content).
inline HostileBytes docxWithBody(std::string_view body) {
  std::string xml = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
  xml += body;
  xml += "</w:body></w:document>";
  return ZipArchive::encode({xmlEntry("word/document.xml", xml)}, 0);
}

// A Word document holding one table of `rows` × `columns` short cells.
inline HostileBytes docxWithTable(std::size_t rows, std::size_t columns) {
  std::string table = "<w:p><w:r><w:t>Schedule</w:t></w:r></w:p><w:tbl>";
  for (std::size_t r = 0; r < rows; ++r) {
    table += "<w:tr>";
    for (std::size_t c = 0; c < columns; ++c) {
      table += "<w:tc><w:p><w:r><w:t>" + std::to_string(r) + "." + std::to_string(c) + "</w:t></w:r></w:p></w:tc>";
    }
    table += "</w:tr>";
  }
  table += "</w:tbl>";
  return docxWithBody(table);
}

// About `bytes` bytes of markdown: headings, paragraphs, lists and code, as a long report reads.
inline std::string longMarkdown(std::size_t bytes) {
  std::string text;
  text.reserve(bytes + 1024);
  for (std::size_t section = 1; text.size() < bytes; ++section) {
    text += "## Section " + std::to_string(section) + "\n\n";
    text += "The **roof** over the east wing needs *new* flashing; see `item " + std::to_string(section) +
            "` for the rates, the scaffold and the skip. ";
    text += "Water has come in along the valley gutter and stained the ceiling below it in two rooms.\n\n";
    text += "- Remove the damaged sheets\n- Replace the underlay\n- Refit the ridge capping\n\n";
    if (section % 10 == 0) text += "```\nquantity: 12\nrate: 45.00\n```\n\n";
  }
  return text;
}

}  // namespace tessarel::test
