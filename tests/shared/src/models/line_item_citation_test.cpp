/*
 * Checks how a citation is read from JSON or from a citation: link, written back, and asked what
 * it points to. Reading JSON is strict about types, while reading a link drops a bad value or
 * gives no citation at all. The target checks work from the citation's own fields, so those tests
 * set the fields by hand.
 */
#include "shared/src/models/line_item_citation.h"

#include <gtest/gtest.h>

namespace tessarel::line_item_citation_test {
namespace {

TEST(LineItemCitationTest, AnEmptyIdIsLeftOutAndOnlySetFieldsAreWritten) {
  LineItemCitation citation;
  citation.type = "assessment_file";
  EXPECT_EQ(citation.toJson().dump(), R"({"type":"assessment_file"})");
  EXPECT_EQ(LineItemCitation{}.toJson().dump(), "{}");
}

// Starting from text and comparing text makes a lost, renamed or reordered key fail. The
// confidence 0.75 is exact in binary, so it prints as it was read.
TEST(LineItemCitationTest, EveryFieldRoundTripsInDeclarationOrder) {
  const char* wire =
      R"({"id":"c","type":"page","label":"L","excerpt":"E","sourceUrl":"https://h/x","fileId":"f","fileName":"n.pdf",)"
      R"("pageId":"p","pageNumber":2,"imageId":"i","annotationId":"a","lineItemId":"l","chunkNumber":4,)"
      R"("confidence":0.75})";
  EXPECT_EQ(LineItemCitation::fromJson(Json::parse(wire)).toJson().dump(), wire);
}

// Fractions are cut towards zero, so -1.5 gives -1 where rounding down would give -2. A number in
// quotes is not converted but throws.
TEST(LineItemCitationTest, IntegerFieldsTruncateAndWrongTypesFail) {
  const auto citation = LineItemCitation::fromJson(Json::parse(R"({"pageNumber": 3.7, "chunkNumber": -1.5})"));
  EXPECT_EQ(citation.pageNumber, 3);
  EXPECT_EQ(citation.chunkNumber, -1);
  EXPECT_EQ(citation.id, "");
  for (const char* wire : {R"({"id": 1})", R"({"pageNumber": "3"})", R"({"confidence": "high"})"}) {
    SCOPED_TRACE(wire);
    EXPECT_THROW((void)LineItemCitation::fromJson(Json::parse(wire)), JsonTypeError);
  }
}

// The query keys are shorter than the field names: file fills fileId, page pageNumber and url
// sourceUrl, with percent escapes decoded. The label comes from the second argument, outer spaces
// included.
TEST(LineItemCitationTest, CitationLinksGiveTheirQueryAsACitation) {
  const auto citation = LineItemCitation::fromDeepLink(
      "citation:?type=page&file=f%201&page=3&annotation=a&image=i&lineItem=l&url=https%3A%2F%2Fh%2Fx", " Spec p3 ");
  ASSERT_TRUE(citation);
  EXPECT_EQ(citation->type, "page");
  EXPECT_EQ(citation->fileId, "f 1");
  EXPECT_EQ(citation->pageNumber, 3);
  EXPECT_EQ(citation->annotationId, "a");
  EXPECT_EQ(citation->imageId, "i");
  EXPECT_EQ(citation->lineItemId, "l");
  EXPECT_EQ(citation->sourceUrl, "https://h/x");
  EXPECT_EQ(citation->label, " Spec p3 ");
  EXPECT_EQ(citation->id, "");
  EXPECT_EQ(citation->excerpt, std::nullopt);
}

// A page must be a number as a whole, so 3x leaves it unset instead of giving 3, and the citation
// survives. A blank label counts as none, and a bare citation: without a query is still accepted.
TEST(LineItemCitationTest, LinksThatAreNoCitationsOrCarryBadValuesAreHandledQuietly) {
  const auto badPage = LineItemCitation::fromDeepLink("citation:?page=3x", "   ");
  ASSERT_TRUE(badPage);
  EXPECT_EQ(badPage->pageNumber, std::nullopt);
  EXPECT_EQ(badPage->label, std::nullopt);
  EXPECT_TRUE(LineItemCitation::fromDeepLink("citation:", "x"));
  for (const char* link : {"https://h/x?page=3", "mailto:a@b", "", "::::"}) {
    SCOPED_TRACE(link);
    EXPECT_EQ(LineItemCitation::fromDeepLink(link, "x"), std::nullopt);
  }
}

// Outer spaces and the case of the scheme do not matter, but the scheme must be http or https and
// a host must follow.
TEST(LineItemCitationTest, OnlyAbsoluteWebAddressesWithAHostAreExternalTargets) {
  const struct {
    std::optional<std::string> url;
    bool external;
  } cases[] = {
      {" https://h/x ", true},         {"http://example.com", true}, {"HTTPS://h", true},
      {"mailto:a@example.com", false}, {"ftp://h/x", false},         {"example.com", false},
      {"/relative/path", false},       {"https://", false},          {"", false},
      {std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url.value_or("(none)"));
    LineItemCitation citation;
    citation.sourceUrl = c.url;
    EXPECT_EQ(citation.hasExternalTarget(), c.external);
  }
}

// A field that is empty or only spaces is no target, while an l with spaces around it is one. The
// whole-file check compares the type exactly, case included, and holds here although fileId is
// blank.
TEST(LineItemCitationTest, TargetsNeedFieldsThatAreNotBlank) {
  LineItemCitation citation;
  citation.fileId = "   ";
  citation.imageId = "i";
  citation.annotationId = "";
  citation.lineItemId = " l ";
  EXPECT_FALSE(citation.hasDocumentTarget());
  EXPECT_TRUE(citation.hasImageTarget());
  EXPECT_FALSE(citation.hasAnnotationTarget());
  EXPECT_TRUE(citation.hasLineItemTarget());
  citation.type = "ASSESSMENT_FILE";
  EXPECT_FALSE(citation.isWholeFileCitation());
  citation.type = "assessment_file";
  EXPECT_TRUE(citation.isWholeFileCitation());
}

}  // namespace
}  // namespace tessarel::line_item_citation_test
