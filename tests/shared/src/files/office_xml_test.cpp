#include "shared/src/files/office_xml.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/hostile_files.h"

namespace tessarel::office_xml_test {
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

// Writers start a run at each change of formatting, the space between two words often in a run of its own.
TEST(OfficeXmlTest, ASpaceRunBetweenFormattedWordsIsKeptAndLayoutBetweenElementsIsNot) {
  const Bytes bytes = archiveOf("s.xml",
                                "<si>\n  <r><t>Total:</t></r>\n  <r><t xml:space=\"preserve\"> </t></r>\n"
                                "  <r><t>1,234</t></r><r><t xml:space=\"preserve\"> (overdue)</t></r>\n</si>");
  OfficeXml archive(bytes);
  pugi::xml_document document;
  ASSERT_TRUE(archive.parse("s.xml", document));
  EXPECT_EQ(OfficeXml::joinedRuns(document.child("si")), "Total: 1,234 (overdue)");
  EXPECT_EQ(OfficeXml::textContent(document), "Total: 1,234 (overdue)");
}

struct BoundCase {
  const char* label;
  Bytes bytes;
  std::string error;
};

class IgnoredEvents final : public OfficeXml::Events {
 public:
  void start(std::string_view, std::span<const OfficeXml::Attribute>) override {}
  void text(std::string_view) override {}
  void end(std::string_view) override {}
};

// A streamed part builds no tree, but is held to the same bounds: its markup is counted as it is read.
TEST(OfficeXmlTest, APartPastItsInflatedSizeOrItsMarkupIsRefusedBeforeItsTreeIsBuiltOrWhileItIsStreamed) {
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
    IgnoredEvents events;
    try {
      (void)archive.stream("xl/styles.xml", events);
      ADD_FAILURE() << "streamed";
    } catch (const FileBoundError& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
    }
  }
}

TEST(OfficeXmlTest, MalformedTextOrXmlNamesThePart) {
  const std::vector<std::pair<Bytes, std::string>> cases = {
      {archiveOf("p.xml", "<a>caf\xE9</a>"), "Invalid UTF-8 in p.xml"},
      // Past the first eight bytes, where whole words of ASCII are checked at once: a NUL, an overlong form, a
      // surrogate and a sequence cut short by the end.
      {archiveOf("p.xml", std::string("<a>abcdefgh\0</a>", 16)), "Invalid UTF-8 in p.xml"},
      {archiveOf("p.xml", "<a>abcdefgh\xC0\xAF</a>"), "Invalid UTF-8 in p.xml"},
      {archiveOf("p.xml", "<a>abcdefgh\xED\xA0\x80</a>"), "Invalid UTF-8 in p.xml"},
      {archiveOf("p.xml", "<a>abcdefgh</a>\xE2\x82"), "Invalid UTF-8 in p.xml"},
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

// The events of a part as one line: "<name a=value>", "[text]", "</name>".
class RecordedEvents final : public OfficeXml::Events {
 public:
  void start(std::string_view name, std::span<const OfficeXml::Attribute> attributes) override {
    line += "<" + std::string(name);
    for (const OfficeXml::Attribute& attribute : attributes) {
      line += " " + std::string(attribute.name) + "=" + std::string(attribute.value);
    }
    line += ">";
  }
  void text(std::string_view text) override { line += "[" + std::string(text) + "]"; }
  void end(std::string_view name) override { line += "</" + std::string(name) + ">"; }
  std::string line;
};

std::string streamed(const std::string& xml) {
  const Bytes bytes = archiveOf("p.xml", xml);
  OfficeXml archive(bytes);
  RecordedEvents events;
  EXPECT_TRUE(archive.stream("p.xml", events));
  return events.line;
}

TEST(OfficeXmlTest, AStreamedPartGivesItsElementsAndDecodedTextInOrder) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<?xml version=\"1.0\"?>\n<a x='1' y=\"&lt;&amp;&#65;&#x42;\"><b/> <c>t&gt;<![CDATA[<raw>&amp;]]></c></a>",
       "<a x=1 y=<&AB><b></b><c>[t>][<raw>&amp;]</c></a>"},
      {"<a><!-- <b> --><t>line\r\nend</t><t z=\"p\tq\"> </t></a>", "<a><t>[line\nend]</t><t z=p q>[ ]</t></a>"},
      // A space that is an element's whole content is text; between elements it is layout.
      {"<a>\n <r><t>x</t></r>\n <r><t xml:space=\"preserve\">  </t></r>\n</a>",
       "<a><r><t>[x]</t></r><r><t xml:space=preserve>[  ]</t></r></a>"},
      // Nothing declared is expanded: an unknown reference stays as written, the declaration is passed over.
      {"<!DOCTYPE a [<!ENTITY e \"boom\">]><a>&e;&#0;</a>", "<a>[&e;&#0;]</a>"},
      // Two-, three- and four-byte characters among the ASCII.
      {"<a n=\"Ærø\">café ✓ 𝄞 and some more text</a>", "<a n=Ærø>[café ✓ 𝄞 and some more text]</a>"},
  };
  for (const auto& [xml, events] : cases) EXPECT_EQ(streamed(xml), events) << xml;
  OfficeXml archive(archiveOf("p.xml", "<a/>"));
  RecordedEvents none;
  EXPECT_FALSE(archive.stream("q.xml", none));
}

TEST(OfficeXmlTest, AStreamedPartThatIsNotWellFormedOrNestsTooDeepIsRefused) {
  std::string deep;
  for (std::size_t i = 0; i <= OfficeXml::kMaxStreamDepth; ++i) deep += "<d>";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<a><b></a>", "does not match"},   {"<a><b>", "not closed"},         {"<a x=1/>", "not quoted"},
      {"<a x=\"<\"/>", "holds \"<\""},    {"<a/>text", "outside the root"}, {"<a/><b/>", "a second root"},
      {"<a><!-- open</a>", "not closed"}, {"", "no root element"},          {deep, "nests more than 1024 elements"},
  };
  for (const auto& [xml, error] : cases) {
    const Bytes bytes = archiveOf("p.xml", xml);
    OfficeXml archive(bytes);
    RecordedEvents events;
    try {
      (void)archive.stream("p.xml", events);
      ADD_FAILURE() << xml << " was read";
    } catch (const std::runtime_error& thrown) {
      EXPECT_NE(std::string(thrown.what()).find(error), std::string::npos) << xml << ": " << thrown.what();
    }
  }
}

}  // namespace
}  // namespace tessarel::office_xml_test
