#include "shared/src/files/office_xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/hostile_files.h"

namespace tessarel {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes archiveOf(const std::string& name, const std::string& xml) {
  return ZipArchive::encode({test::xmlEntry(name, xml)}, 0);
}

TEST(OfficeXmlTest, APartIsParsedOnlyWhenAskedForAndAMissingOneIsNoError) {
  const Bytes bytes = ZipArchive::encode(
      {test::xmlEntry("a.xml", "<a><b>text</b></a>"), {"media/big.bin", false, Bytes(8 << 20, 0)}}, 0);
  OfficeXml archive(bytes);
  EXPECT_TRUE(archive.has("a.xml"));
  EXPECT_FALSE(archive.has("b.xml"));
  pugi::xml_document document;
  ASSERT_TRUE(archive.parse("a.xml", document));
  EXPECT_EQ(OfficeXml::textContent(document), "text");
  pugi::xml_document untouched;
  EXPECT_FALSE(archive.parse("b.xml", untouched));
  EXPECT_FALSE(untouched.first_child());
}

struct BoundCase {
  const char* label;
  Bytes bytes;
  std::string error;
};

TEST(OfficeXmlTest, APartPastItsInflatedSizeOrItsMarkupIsRefusedBeforeItsTreeIsBuilt) {
  const std::vector<BoundCase> cases = {
      // Ten million empty elements: 40 MB of text from a few kilobytes of archive; refused while inflating.
      {"a part inflating past 32 MB", test::workbookWithEmptyStyleElements(10'000'000),
       "\"xl/styles.xml\" inflates past 33554432 bytes"},
      // Four million within the size: a tree of hundreds of megabytes, refused by counting before it is parsed.
      {"a part of more markup than the bound", test::workbookWithEmptyStyleElements(4'000'000),
       "The part xl/styles.xml has more than 3000000 elements and attributes"},
      {"attributes count as markup",
       archiveOf(
           "xl/styles.xml", "<a" +
                                [] {
                                  std::string attributes;
                                  for (int i = 0; i < 3'000'001; ++i) attributes += " b=\"\"";
                                  return attributes;
                                }() +
                                "/>"),
       "has more than 3000000 elements and attributes"},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_LT(c.bytes.size(), 200'000u) << "the fixture is small on disk";
    OfficeXml archive(c.bytes);
    pugi::xml_document document;
    try {
      (void)archive.parse("xl/styles.xml", document);
      ADD_FAILURE() << "parsed";
    } catch (const FileBoundError& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
    }
  }
}

TEST(OfficeXmlTest, MalformedTextOrXmlNamesThePart) {
  const std::vector<std::pair<Bytes, std::string>> cases = {
      {archiveOf("p.xml", "<a>caf\xE9</a>"), "Invalid UTF-8 in p.xml"},
      {archiveOf("p.xml", "<a><b></a>"), "Malformed XML in p.xml at offset"},
  };
  for (const auto& [bytes, error] : cases) {
    OfficeXml archive(bytes);
    pugi::xml_document document;
    try {
      (void)archive.parse("p.xml", document);
      ADD_FAILURE() << error;
    } catch (const std::runtime_error& thrown) {
      EXPECT_NE(std::string(thrown.what()).find(error), std::string::npos) << thrown.what();
    }
  }
}

}  // namespace
}  // namespace tessarel
