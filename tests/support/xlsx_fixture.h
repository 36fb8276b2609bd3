#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shared/src/files/zip_archive.h"

namespace tessarel::test {

// Builds small workbooks part by part for the reader tests.
struct XlsxFixture {
  std::vector<std::pair<std::string, std::string>> parts;

  XlsxFixture& part(std::string name, std::string xml) {
    parts.emplace_back(std::move(name), std::move(xml));
    return *this;
  }

  // A workbook with `sheets` named sheets, each of one row "<cells>" given as sheet XML rows; `properties` are the
  // workbook's elements before its sheets (such as "<workbookPr date1904=\"1\"/>").
  static XlsxFixture workbook(const std::vector<std::pair<std::string, std::string>>& sheets, std::string styles = {},
                              std::string sharedStrings = {}, const std::string& properties = {}) {
    XlsxFixture fixture;
    std::string book = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook>" + properties + "<sheets>";
    std::string rels = "<Relationships>";
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      const std::string id = "rId" + std::to_string(i + 1);
      book += "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + std::to_string(i + 1) + "\" r:id=\"" + id + "\"/>";
      rels += "<Relationship Id=\"" + id + "\" Target=\"worksheets/sheet" + std::to_string(i + 1) + ".xml\"/>";
      fixture.part("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
                   "<worksheet><sheetData>" + sheets[i].second + "</sheetData></worksheet>");
    }
    fixture.part("xl/workbook.xml", book + "</sheets></workbook>");
    fixture.part("xl/_rels/workbook.xml.rels", rels + "</Relationships>");
    if (!styles.empty()) fixture.part("xl/styles.xml", std::move(styles));
    if (!sharedStrings.empty()) fixture.part("xl/sharedStrings.xml", std::move(sharedStrings));
    return fixture;
  }

  [[nodiscard]] std::vector<std::uint8_t> bytes() const {
    std::vector<ZipArchiveEntry> entries;
    for (const auto& [name, xml] : parts) entries.push_back({name, false, {xml.begin(), xml.end()}});
    return ZipArchive::encode(entries, 0);
  }
};

}  // namespace tessarel::test
