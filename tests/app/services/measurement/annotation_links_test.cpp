/*
 * Builds small trees of line items, measurement references and stored results in memory and checks
 * the functions that tie drawn annotations to line items. The `item` helper makes the records, and
 * `idsOf` reduces a list of them to ids, so an expectation fixes the order as well as the
 * membership. The later tests hand references, shapes and results parsed from JSON straight to the
 * functions for page grouping, subtitles, the page's list and the row texts. The tests share no
 * state, so each can be read and changed alone.
 */
#include "app/services/measurement/annotation_links.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/oval_annotation.h"

namespace tessarel::annotation_links_test {
namespace {

using Items = std::vector<std::shared_ptr<LineItem>>;

// Parses a record that holds nothing but an id and then sets the fields under test, so the other
// fields keep what parsing gives them. Passing `std::nullopt` makes an item without a name, which
// differs from an empty one.
std::shared_ptr<LineItem> item(const std::string& id, std::optional<std::string> name,
                               std::vector<std::string> annotationIds = {}, Items children = {}) {
  auto made = std::make_shared<LineItem>(LineItem::fromJson(Json{{"id", id}}));
  made->name = std::move(name);
  for (const std::string& annotationId : annotationIds) made->measurementRefs.push_back({.annotationId = annotationId});
  made->childLineItems = std::move(children);
  return made;
}

std::vector<std::string> idsOf(const Items& items) {
  std::vector<std::string> ids;
  // An item without an id becomes an empty string and still takes its place, so a wrong count
  // shows up in the comparison.
  for (const auto& it : items) ids.push_back(it->id.value_or(""));
  return ids;
}

TEST(AnnotationLinksTest, AnAnnotationLinkedToAParentAndItsChildGivesBothParentFirst) {
  // The same annotation hangs on R and on its child S, while C has no link and W has another one.
  // The flat order R, S, C, W also fixes a depth-first walk: level by level it would be R, W, S,
  // C.
  const Items roots{item("R", "Roof", {"0x9"}, {item("S", "Roof sheeting", {"0x9"}), item("C", "Capping")}),
                    item("W", "Walls", {"0x1"})};
  EXPECT_EQ(idsOf(linkedLineItemsForAnnotation("0x9", roots)), (std::vector<std::string>{"R", "S"}));
  EXPECT_TRUE(linkedLineItemsForAnnotation("0x5", roots).empty());
  EXPECT_EQ(idsOf(flatLineItems(roots)), (std::vector<std::string>{"R", "S", "C", "W"}));
}

TEST(AnnotationLinksTest, AChildLeadingBackToItsAncestorEndsTheWalk) {
  const std::shared_ptr<LineItem> parent = item("P", "Parent", {"0x9"});
  const std::shared_ptr<LineItem> child = item("K", "Child", {"0x9"});
  parent->childLineItems = {child};
  // Closes the ring P, K, P. Both lookups below have to notice that P was already visited, or they
  // would not return.
  child->childLineItems = {parent};
  EXPECT_EQ(idsOf(flatLineItems({parent})), (std::vector<std::string>{"P", "K"}));
  EXPECT_EQ(idsOf(linkedLineItemsForAnnotation("0x9", {parent})), (std::vector<std::string>{"P", "K"}));
  child->childLineItems.clear();  // the test's own cycle, broken so the items are freed
}

TEST(AnnotationLinksTest, TheSearchLowerCasesBothSidesAndTakesTheTextAsTyped) {
  const Items items{item("1", "Roof sheeting"), item("2", std::nullopt), item("3", "Gutters")};
  // The leading space in " roof" is kept, and no name contains it, so nothing matches. "2" finds
  // nothing either, because the id is not searched even for the item whose id stands in for its
  // name. "t" hits both "sheeting" and "Gutters".
  const struct {
    const char* query;
    std::vector<std::string> ids;
  } cases[] = {{"", {"1", "2", "3"}}, {"ROOF", {"1"}}, {" roof", {}}, {"2", {}}, {"t", {"1", "3"}}};
  for (const auto& searchCase : cases) {
    EXPECT_EQ(idsOf(lineItemsMatching(items, searchCase.query)), searchCase.ids) << '"' << searchCase.query << '"';
  }
  EXPECT_EQ(lineItemNameOrId(*items[1]), "2");
}

TEST(AnnotationLinksTest, RefsGroupByPageWithAFileElseByPhotoElseByAnnotation) {
  // a and b share a page but not a photo, a and c share a photo but not a page, and d has neither,
  // so each grouping rule gives a different set.
  const std::vector<MeasurementRef> refs{
      {.annotationId = "a", .pageId = "p1", .fileId = "f", .imageId = "i1"},
      {.annotationId = "b", .pageId = "p1", .imageId = "i2"},
      {.annotationId = "c", .pageId = "p2", .imageId = "i1"},
      {.annotationId = "d"},
  };
  // The file matters just on the reference asked about: b is in the group by its page although it
  // carries no file.
  EXPECT_EQ(annotationIdsOnSamePage(refs[0], refs), (std::set<std::string>{"a", "b"}));
  const MeasurementRef photoOnly{.annotationId = "x", .fileId = "f", .imageId = "i1"};
  EXPECT_EQ(annotationIdsOnSamePage(photoOnly, refs), (std::set<std::string>{"a", "c"}))
      << "a file but no page: by photo, not with the other pageless refs";
  const MeasurementRef fileOnly{.annotationId = "d", .fileId = "f"};
  EXPECT_EQ(annotationIdsOnSamePage(fileOnly, refs), (std::set<std::string>{"d"})) << "no page, no photo: itself";
  // This reference has a page but no file, so the photo i1 decides and brings in a from another
  // page.
  EXPECT_EQ(annotationIdsOnSamePage(refs[2], refs), (std::set<std::string>{"a", "c"}));
  EXPECT_EQ(annotationIdsOnSamePage(refs[3], refs), (std::set<std::string>{"d"}));
}

TEST(AnnotationLinksTest, ARefReadsItsLocationAndValue) {
  const struct {
    MeasurementRef ref;
    const char* subtitle;
  } cases[] = {
      {{.annotationId = "a", .pageNumber = 3}, "Page 3"},
      {{.annotationId = "a", .imageId = "i"}, "Photo"},
      {{.annotationId = "a"}, "Drawing"},
      {{.annotationId = "a", .value = 12, .unit = "m"}, "Drawing \u2014 12.0 m"},
      {{.annotationId = "a", .imageId = "i", .value = 12}, "Photo \u2014 12.0"},
      {{.annotationId = "a", .pageNumber = 2, .value = 3.25, .unit = "m2"}, "Page 2 \u2014 3.25 m2"},
  };
  for (const auto& refCase : cases) EXPECT_EQ(measurementRefSubtitle(refCase.ref), refCase.subtitle);
}

TEST(AnnotationLinksTest, ThePageListTakesTheNewestAgentResultThenTheNewestDrawingResult) {
  const auto result = [](const char* id, const char* source, std::optional<const char*> createdAt,
                         std::vector<const char*> annotationIds) {
    Json annotations = Json::array();
    for (const char* annotationId : annotationIds) {
      annotations.push_back({{"id", annotationId},
                             {"type", "AnnotationType.line"},
                             {"paint", {{"color", 4278190080LL}, {"strokeWidth", 3}}},
                             {"startPoint", {{"x", 0}, {"y", 0}}},
                             {"endPoint", {{"x", 1}, {"y", 1}}}});
    }
    Json json = {{"id", id}, {"source", source}, {"annotations", annotations}};
    if (createdAt) json["createdAt"] = *createdAt;
    return std::make_shared<ImageMeasurementResult>(ImageMeasurementResult::fromJson(json));
  };
  // The agent's result comes first although d2 is a day newer. The undated d1 loses to d2, so
  // "0xold" is absent and 1 + 2 entries remain.
  const std::vector<std::shared_ptr<ImageMeasurementResult>> results{
      result("d1", "drawing_tool", std::nullopt, {"0xold"}),
      result("d2", "drawing_tool", "2026-01-02T00:00:00Z", {"0xd1", "0xd2"}),
      result("a1", "ai_agent", "2026-01-01T00:00:00Z", {"0xa1"}),
  };
  const std::vector<PageAnnotationEntry> entries = pageAnnotationEntries(results);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].annotation->id, "0xa1");
  EXPECT_TRUE(entries[0].isAgent);
  EXPECT_EQ(entries[1].annotation->id, "0xd1");
  EXPECT_EQ(entries[2].annotation->id, "0xd2");
  EXPECT_FALSE(entries[2].isAgent);
}

TEST(AnnotationLinksTest, ARowIsTitledByItsLabelOrTypeAndListsItsLinks) {
  OvalAnnotation oval("0x1", {}, {0, 0, 1, 1});
  // An empty label counts as none, so the title falls back to the type.
  oval.label = "";
  EXPECT_EQ(annotationListTitle(oval), "Oval");
  LinearAnnotation arrow("0x2", {}, AnnotationType::arrow, {0, 0}, {1, 1});
  EXPECT_EQ(annotationListTitle(arrow), "Arrow");
  arrow.label = "Ridge";
  EXPECT_EQ(annotationListTitle(arrow), "Ridge");

  EXPECT_EQ(annotationLinksText({}), "Not linked");
  EXPECT_EQ(annotationLinksText({item("L1", std::nullopt), item("L2", "Gutters")}), "Linked: L1, Gutters");
  EXPECT_TRUE(isSavedAnnotationId("0x9"));
  EXPECT_FALSE(isSavedAnnotationId("annotation_0_17"));
  EXPECT_FALSE(isSavedAnnotationId(std::nullopt));
}

}  // namespace
}  // namespace tessarel::annotation_links_test
