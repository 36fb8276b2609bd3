/*
 * Checks how a report is decoded from JSON, what it derives from the decoded fields and how it is
 * written back. Decoding accepts several shapes: sections and hideItems may come as JSON values or
 * as their text, and older fields such as overview and risks stand in for missing sections. The
 * content format then decides whether sections are built at all and what counts as content. Some
 * unusable values are dropped quietly, while others, such as a numeric id, throw JsonTypeError.
 */
#include "shared/src/models/report.h"

#include <gtest/gtest.h>

namespace tessarel::report_test {
namespace {

Report decode(const char* wire) { return Report::fromJson(Json::parse(wire)); }

// Gives each section as key#order, such as "risks#2", so one comparison covers the keys, the
// numbering and the sequence.
std::vector<std::string> keysOf(const std::vector<ReportSection>& sections) {
  std::vector<std::string> keys;
  for (const auto& section : sections) keys.push_back(section.key + "#" + std::to_string(section.order));
  return keys;
}

TEST(ReportTest, AMarkdownReportBuildsSectionsFromTheOlderFieldsItHas) {
  // The blank details field yields no section and uses up no number, so risks gets order 2, not 3.
  // Trimming applies to the section's markdown, while report.overview keeps its blanks.
  const Report report = decode(R"({"id":"r","overview":"  Roof leaks  ","details":" ","risks":"Mould"})");
  EXPECT_EQ(keysOf(report.sections), (std::vector<std::string>{"overview#1", "risks#2"}));
  EXPECT_EQ(report.sections[0].markdown, "Roof leaks");
  EXPECT_EQ(report.sections[1].title, "Risks");
  EXPECT_EQ(report.overview, "  Roof leaks  ");
  EXPECT_EQ(report.contentFormat, std::nullopt);
}

TEST(ReportTest, AReportWithNothingGetsOneEmptyOverviewSection) {
  // Array entries that are not objects are skipped and text that does not parse counts as no
  // sections, so all three inputs end at the same default section.
  for (const char* wire : {R"({"id":"r"})", R"({"id":"r","sections":[1,"x"],"contentFormat":"markdown"})",
                           R"({"id":"r","sections":"not json"})"}) {
    SCOPED_TRACE(wire);
    const Report report = decode(wire);
    ASSERT_EQ(report.sections.size(), 1u);
    EXPECT_EQ(report.sections[0], (ReportSection{"overview", "Overview", 1, ""}));
  }
}

TEST(ReportTest, AnHtmlReportWithoutSectionsKeepsNone) {
  // The format is read without regard to case and written in upper case. The overview field
  // survives although no section is built from it.
  const Report report = decode(R"({"id":"r","contentFormat":"html","overview":"x"})");
  EXPECT_TRUE(report.sections.empty());
  EXPECT_EQ(report.toJson().dump(),
            R"({"id":"r","contentFormat":"HTML","overview":"x","renderTheme":"","renderLayout":""})");
}

TEST(ReportTest, SectionsComeFromAnArrayOrItsJsonText) {
  const char* sections = R"([{"key":"a","title":"A","order":1,"markdown":"m"},{"key":"b","order":2}])";
  const Report fromText = Report::fromJson(Json{{"id", "r"}, {"sections", sections}});
  const Report fromArray = Report::fromJson(Json{{"id", "r"}, {"sections", Json::parse(sections)}});
  EXPECT_EQ(keysOf(fromText.sections), (std::vector<std::string>{"a#1", "b#2"}));
  EXPECT_EQ(fromText.sections, fromArray.sections);
}

TEST(ReportTest, SectionsWriteOnlyWhatDiffersFromTheDefaults) {
  const ReportSection plain = ReportSection::fromJson(Json::parse(R"({"key":"k","placement":"flow"})"));
  // The four basic keys are written even when empty, but a placement of flow is the default and is
  // left out.
  EXPECT_EQ(plain.toJson().dump(), R"({"key":"k","title":"","order":0,"markdown":""})");
  // The placement is trimmed and lower-cased before it is matched, and the empty sourceSnippetId
  // is not written back.
  const ReportSection footer = ReportSection::fromJson(
      Json::parse(R"({"key":"k","placement":" Schedule-Footer ","pageBreakBefore":true,"sourceSnippetId":"",)"
                  R"("sourceSnippetVersion":"v2"})"));
  EXPECT_EQ(footer.placement, ReportSectionPlacement::scheduleFooter);
  EXPECT_EQ(footer.toJson().dump(), R"({"key":"k","title":"","order":0,"markdown":"","placement":"schedule-footer",)"
                                    R"("pageBreakBefore":true,"sourceSnippetVersion":"v2"})");
  // An unknown placement falls back to flow without an error, whereas an order that is not a whole
  // number throws.
  EXPECT_EQ(ReportSectionPlacement::fromWire("footer"), ReportSectionPlacement::flow);
  EXPECT_THROW((void)ReportSection::fromJson(Json::parse(R"({"order":1.5})")), JsonTypeError);
}

TEST(ReportTest, HideItemsAndMetadataTakeAnObjectOrItsText) {
  const Report report = decode(R"({"id":"r","hideItems":"{\"total\":true}","metadata":{"a":1}})");
  EXPECT_EQ(report.hideItems, Json::parse(R"({"total":true})"));
  EXPECT_EQ(report.metadata, Json::parse(R"({"a":1})"));
  const Json written = report.toJson();
  // Writing is not symmetric: hideItems goes out as JSON text even when read as an object's text,
  // and metadata goes out as an object.
  EXPECT_EQ(written["hideItems"], R"({"total":true})");
  EXPECT_EQ(written["metadata"], Json::parse(R"({"a":1})"));
  // Text that holds an array or only blanks counts as absent and does not throw.
  const Report loose = decode(R"({"id":"r","hideItems":"[1]","metadata":"  "})");
  EXPECT_EQ(loose.hideItems, std::nullopt);
  EXPECT_EQ(loose.metadata, std::nullopt);
}

TEST(ReportTest, TheBrandLogoIsReadFromItsImageAndWrittenWithItsUrl) {
  const Report report = decode(R"({"id":"r","brandLogo":{"id":"b1","name":"Acme","image":{"url":"https://x/l.png"}}})");
  ASSERT_TRUE(report.brandLogo.has_value());
  EXPECT_EQ(report.brandLogo->imageUrl, "https://x/l.png");
  EXPECT_EQ(report.toJson()["brandLogo"].dump(), R"({"id":"b1","name":"Acme","imageUrl":"https://x/l.png"})");
  // A logo without an id is dropped as a whole, even though it has a name.
  EXPECT_FALSE(decode(R"({"id":"r","brandLogo":{"name":"Acme"}})").brandLogo.has_value());
}

TEST(ReportTest, TheEventCodeAndCategoryComeFromTheAssessment) {
  // The event has only an id here, and that id becomes the event code.
  const Report report = decode(R"({"id":"r","assessment":{"id":"a1","category":"INSURANCE","event":{"id":"e1"}}})");
  EXPECT_EQ(report.eventCode, "e1");
  EXPECT_EQ(report.category, "INSURANCE");
  ASSERT_NE(report.assessment, nullptr);
  EXPECT_THROW((void)decode(R"({"id":"r","reportObject":"x"})"), JsonTypeError);
  EXPECT_THROW((void)decode(R"({"id":1})"), JsonTypeError);
}

TEST(ReportTest, TheDisplayTitleIsTheFirstReadableLine) {
  // The name wins and is trimmed. Otherwise the overview is used, then the rendered markdown, and
  // at the end a fixed title, which an HTML report with only a body gets as well. Heading marks
  // go, so "## T" gives "T", but a lone "#" stays. Only the outermost pair of ** is removed, so
  // the inner marks around x remain.
  const struct {
    const char* wire;
    const char* title;
  } cases[] = {
      {R"({"id":"r","name":"  Final  "})", "Final"},
      {R"({"id":"r","contentFormat":"HTML","reportContent":"Body"})", "Assessment report"},
      {R"({"id":"r","overview":"## T\nmore"})", "T"},
      {R"({"id":"r","overview":"\n  **Bold **x** line**  \n"})", "Bold **x** line"},
      {R"({"id":"r","overview":"#"})", "#"},
      {R"({"id":"r","overview":"  ","renderedMarkdown":"Rendered"})", "Rendered"},
      {R"({"id":"r"})", "Assessment report"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode(c.wire).displayTitle(), c.title) << c.wire;
  }
}

TEST(ReportTest, ContentAndDisplayStatusFollowTheFormat) {
  // An HTML report is judged by its reportContent alone: the section with text does not count, and
  // blank HTML means not started.
  const Report blankHtml = decode(R"({"id":"r","contentFormat":"HTML","reportContent":"  ",)"
                                  R"("sections":[{"key":"a","markdown":"text"}]})");
  EXPECT_FALSE(blankHtml.hasContent());
  EXPECT_EQ(blankHtml.displayStatus(), ProcessingStatus::notStarted);
  const Report markdown = decode(R"({"id":"r","sections":[{"key":"a","markdown":"text"}]})");
  EXPECT_TRUE(markdown.hasContent());
  // With no status on the wire, having content is enough to count as succeeded; the next case
  // shows a status that was sent being used without any content.
  EXPECT_EQ(markdown.displayStatus(), ProcessingStatus::succeeded);
  EXPECT_EQ(decode(R"({"id":"r","status":"QUEUED"})").displayStatus(), ProcessingStatus::queued);
}

TEST(ReportTest, TheFieldMapFollowsTheBaseEntriesAndOmitsTheAssessment) {
  const Report report = decode(R"({"id":"r","status":"QUEUED"})");
  const FieldMap map = report.toMap();
  // The order of the entries is part of the contract: the base entries id and status come first,
  // and the report's own begin with name.
  EXPECT_EQ(map[0].first, "id");
  EXPECT_EQ(map[1].first, "status");
  EXPECT_EQ(map[2].first, "name");
  EXPECT_EQ(map.back().first, "brandLogo");
  EXPECT_EQ(map.size(), 27u);
  EXPECT_FALSE(report["assessment"].has_value());
}

}  // namespace
}  // namespace tessarel::report_test
