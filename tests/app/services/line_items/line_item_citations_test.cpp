#include "app/services/line_items/line_item_citations.h"

#include <gtest/gtest.h>

#include "platform/async/clock.h"
#include "shared/src/logging/app_logging_service.h"
#include "tests/app/services/line_items/line_item_test_trees.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/run_loop.h"

namespace tessarel::line_item_citations_test {
namespace {

using test::itemFrom;
using Texts = std::vector<std::string>;

Texts lineItemCitationsIdsOf(const std::vector<LineItemCitation>& citations) {
  Texts ids;
  for (const auto& citation : citations) ids.push_back(citation.id);
  return ids;
}

TEST(LineItemCitationsTest, CitationsComeFirstThenOneCitationPerNewlyMeasuredAnnotation) {
  EXPECT_TRUE(lineItemCitationsForDisplay(LineItem("empty")).empty());

  const auto item = itemFrom(R"({"id": "i",
      "citations": [{"id": "c1", "annotationId": "cited"}, {"id": "c2", "annotationId": ""}],
      "measurementRefs": [{"annotationId": "m1", "label": "first"}, {"annotationId": "cited"}, {"label": "none"},
                          {"annotationId": "m1", "label": "second"}, {"annotationId": "m2"}]})");
  const auto citations = lineItemCitationsForDisplay(*item);
  EXPECT_EQ(lineItemCitationsIdsOf(citations), (Texts{"c1", "c2", "measurement_m1", "measurement_m2"}));
  EXPECT_EQ(citations[2].label, "first");
  EXPECT_EQ(item->citations.size(), 2u);
}

TEST(LineItemCitationsTest, TheRulersTooltipHasOneLinePerMeasurementReference) {
  EXPECT_EQ(lineItemMeasurementRefsTooltip(LineItem("none")), "");
  const auto item = itemFrom(R"({"id": "i", "measurementRefs": [
      {"annotationId": "a1", "label": "North wall", "value": 12.5, "unit": "m"},
      {"annotationId": "a2", "value": 3},
      {"annotationId": "a3", "label": "Door"}]})");
  EXPECT_EQ(lineItemMeasurementRefsTooltip(*item), "North wall - 12.5 m\na2 - 3.0 \nDoor");
}

TEST(LineItemCitationsTest, AMeasurementBecomesACitationLabelledByItsLabelOrQuantity) {
  const struct {
    const char* ref;
    std::optional<std::string> label;
    std::optional<std::string> excerpt;
  } cases[] = {
      {R"({"annotationId": "a", "value": 12.5, "unit": " m2 "})", "Measurement 12.5 m2", "Measured quantity: 12.5 m2"},
      {R"({"annotationId": "a", "value": 4})", "Measurement 4.0", "Measured quantity: 4.0"},
      {R"({"annotationId": "a", "value": 4, "unit": "  "})", "Measurement 4.0", "Measured quantity: 4.0"},
      {R"({"annotationId": "a"})", "Measurement", std::nullopt},
      {R"({"annotationId": "a", "label": "   ", "value": 2, "unit": "m"})", "Measurement 2.0 m",
       "Measured quantity: 2.0 m"},
      {R"({"annotationId": "a", "label": "  Wall  "})", "  Wall  ", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ref);
    const LineItemCitation citation = lineItemCitationFromMeasurementRef(MeasurementRef::fromJson(Json::parse(c.ref)));
    EXPECT_EQ(citation.label, c.label);
    EXPECT_EQ(citation.excerpt, c.excerpt);
  }

  const LineItemCitation citation = lineItemCitationFromMeasurementRef(MeasurementRef::fromJson(Json::parse(
      R"({"annotationId": "an", "label": " Wall ", "resultId": "r", "source": "s", "pageId": "p", "pageNumber": 3,
          "fileId": "f", "imageId": "im", "value": 1})")));
  EXPECT_EQ(citation.toJson().dump(),
            R"({"id":"measurement_an","type":"measurement","label":" Wall ","excerpt":"Measured quantity: 1.0",)"
            R"("fileId":"f","pageId":"p","pageNumber":3,"imageId":"im","annotationId":"an"})");
  EXPECT_EQ(labelForLineItemCitation(citation), "Wall");
}

TEST(LineItemCitationsTest, TypicalSourcesReadWithTheirLabelAndDetails) {
  const struct {
    const char* citation;
    const char* label;
    Texts details;
  } cases[] = {
      {R"({"fileName": " Plans.pdf ", "pageNumber": 4, "excerpt": " Wall type A "})",
       "Plans.pdf p.4",
       {"Plans.pdf", "Wall type A"}},
      {R"({"fileName": "Plans.pdf"})", "Plans.pdf", {}},
      {R"({"pageNumber": 2})", "Page 2", {"Page 2"}},
      {R"({"label": " Spec ", "pageNumber": 7})", "Spec", {"Page 7"}},
      {R"({"label": "Plans.pdf", "fileName": " Plans.pdf "})", "Plans.pdf", {}},
      {R"({"sourceUrl": "https://example.com"})", "Source", {}},
      {R"({"sourceUrl": "", "imageId": "im"})", "Photo", {}},
      {R"({"annotationId": "an", "excerpt": "  "})", "Citation", {}},
      {R"({"lineItemId": "li", "excerpt": "Same rate"})", "Citation", {"Same rate"}},
      {R"({"label": "   ", "imageId": ""})", "Citation", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.citation);
    const LineItemCitation citation = LineItemCitation::fromJson(Json::parse(c.citation));
    const std::string label = labelForLineItemCitation(citation);
    EXPECT_EQ(label, c.label);
    EXPECT_EQ(detailPartsForLineItemCitation(citation, label), c.details);
  }
}

TEST(LineItemCitationsTest, AnUnreadableCitationIsSkippedWithAWarningAndTheItemStillReads) {
  platform::VirtualClock clock;
  platform::ScopedClock scoped(clock);
  test::useTelemetryInThisTest("1.0.0");
  const auto& records = AppLoggingService::instance().bufferedRecords();
  const std::size_t before = records.size();

  const auto item = itemFrom(R"({"id": "i", "name": "Kept",
      "citations": [{"id": "c1"}, {"id": "bad", "pageNumber": "three"}, "not an object", {"id": "c2"}]})");
  EXPECT_EQ(item->name, "Kept");
  EXPECT_EQ(lineItemCitationsIdsOf(lineItemCitationsForDisplay(*item)), (Texts{"c1", "c2"}));
  ASSERT_EQ(records.size(), before + 2);
  EXPECT_TRUE(test::LogLine({.level = "warn", .holds = {"citation"}}).matches(records.back()));

  item->updateFromJson(Json::parse(R"({"citations": [{"label": 1}, {"id": "c3"}]})"));
  EXPECT_EQ(lineItemCitationsIdsOf(item->citations), Texts{"c3"});
  EXPECT_EQ(records.size(), before + 3);
}

}  // namespace
}  // namespace tessarel::line_item_citations_test
