/*
 * Pins down how Event records become what the claim list and the claim detail views show:
 * filtering, the choice between list and empty states, row texts with their fallbacks, page
 * controls, grouped extracted details and the photo grid. Events are built from JSON by claim(),
 * so the model's parsing runs in front of the rules under test. Most tests walk a table of cases
 * and stream the label or input into the failure, so a broken row can be told from its neighbours.
 * The tests share no mutable state and need no order among themselves.
 */
#include "app/services/providers/claim_view_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/claim_photo.h"
#include "shared/src/models/event.h"
#include "shared/src/models/processing_status.h"

namespace tessarel::claim_view_rules_test {
namespace {

// Building through Event::fromJson leaves fields without a key unset, which is what the fallback
// cases below depend on.
std::shared_ptr<Event> claim(const Json& json) { return std::make_shared<Event>(Event::fromJson(json)); }

// Keeps the order of the input, so comparing ids also checks that a filter does not reorder the
// page. The id is dereferenced unchecked, so an event used here must have one.
std::vector<std::string> idsOf(const std::vector<std::shared_ptr<Event>>& events) {
  std::vector<std::string> ids;
  for (const auto& event : events) ids.push_back(*event->id);
  return ids;
}

// An option can stand for several statuses, and sets overlap: "pending" (queued, under review)
// lies inside "open", which adds in progress. The event without a status is kept by "all" but
// belongs to neither "open" nor "closed". A value that is no option, here "unknown", filters
// nothing, just like "all".
TEST(ClaimViewRulesTest, StatusOptionsStandForSetsOfStatuses) {
  struct Case {
    const char* value;
    std::vector<std::string> kept;
  };
  const std::vector<std::shared_ptr<Event>> page = {
      claim({{"id", "progress"}, {"status", "IN_PROGRESS"}}), claim({{"id", "done"}, {"status", "SUCCEEDED"}}),
      claim({{"id", "queued"}, {"status", "QUEUED"}}),        claim({{"id", "review"}, {"status", "UNDER_REVIEW"}}),
      claim({{"id", "rejected"}, {"status", "REJECTED"}}),    claim({{"id", "none"}}),
  };
  const std::vector<Case> cases = {
      {"all", {"progress", "done", "queued", "review", "rejected", "none"}},
      {"open", {"progress", "queued", "review"}},
      {"closed", {"done", "rejected"}},
      {"pending", {"queued", "review"}},
      {"in_progress", {"progress"}},
      {"unknown", {"progress", "done", "queued", "review", "rejected", "none"}},
  };
  for (const Case& c : cases) {
    // The search text is empty, so the status alone decides what is kept.
    EXPECT_EQ(idsOf(filterClaims(page, "", claimStatusFilterOf(c.value))), c.kept) << c.value;
  }
  // Compared as one vector, so an added, renamed or reordered option fails the test.
  std::vector<std::string> labels;
  for (const auto& option : claimStatusOptions()) labels.emplace_back(option.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"All Status", "Open", "Closed", "Pending", "In Progress"}));
}

// Search is a substring match that ignores case. Claim b holds its address just inside
// extractedDetails, and "KURRAJONG" still finds a alone, so the extracted text is not searched
// although the row would display it.
TEST(ClaimViewRulesTest, SearchMatchesAddressNumberOrNameInAnyCaseUntrimmed) {
  const std::vector<std::shared_ptr<Event>> page = {
      claim({{"id", "a"}, {"claimNumber", "HB-204871"}, {"property", {{"id", "p"}, {"address", "14 Kurrajong St"}}}}),
      claim({{"id", "b"}, {"name", "Storm damage"}, {"extractedDetails", R"({"address":"14 Kurrajong St"})"}}),
      claim({{"id", "c"}, {"claimNumber", "ZX-1"}, {"status", "IN_PROGRESS"}}),
  };
  struct Case {
    const char* search;
    const char* status;
    std::vector<std::string> kept;
  };
  // Search and status must both hold: "hb" matches the number of a, but a has no status, so
  // "in_progress" leaves nothing. " storm" finds nothing because its leading space counts as part
  // of the text and no field contains it.
  const std::vector<Case> cases = {
      {"hb-2048", "all", {"a"}},    {"KURRAJONG", "all", {"a"}}, {"storm", "all", {"b"}},    {" storm", "all", {}},
      {"zx", "in_progress", {"c"}}, {"hb", "in_progress", {}},   {"", "in_progress", {"c"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(idsOf(filterClaims(page, c.search, claimStatusFilterOf(c.status))), c.kept) << c.search;
  }
}

// The first argument is the number of claims to show. Zero claims mean "empty" when neither a
// search nor a status narrows the page, and "noMatch" when one of them does; with claims present
// the filters no longer matter.
TEST(ClaimViewRulesTest, AnEmptyPageWithoutFiltersIsEmptyElseNoMatch) {
  EXPECT_EQ(claimsAreaContent(0, "", ClaimStatusFilter::all), ClaimsAreaContent::empty);
  EXPECT_EQ(claimsAreaContent(0, "x", ClaimStatusFilter::all), ClaimsAreaContent::noMatch);
  EXPECT_EQ(claimsAreaContent(0, "", ClaimStatusFilter::inProgress), ClaimsAreaContent::noMatch);
  EXPECT_EQ(claimsAreaContent(3, "x", ClaimStatusFilter::open), ClaimsAreaContent::list);
}

// Each text has its own chain: the property's address, then the extracted one, then "No address";
// the claim number, then the id; the date of claim, then the creation date, then "Not set"; the
// status as it came, then "Unknown".
TEST(ClaimViewRulesTest, RowValuesFallBackInOrder) {
  struct Case {
    const char* label;
    Json json;
    std::vector<std::string> texts;  // address, number, date, status
  };
  // In the last case the extracted address is the number 5. A value that is no string counts as
  // missing, so the row reads "No address" and not "5".
  const std::vector<Case> cases = {
      {"everything",
       {{"id", "e1"},
        {"claimNumber", "HB-1"},
        {"status", "IN_PROGRESS"},
        {"dateOfClaim", "2025-02-18T12:00:00"},
        {"createdAt", "2025-03-01T12:00:00"},
        {"property", {{"id", "p"}, {"address", "14 Kurrajong St"}}}},
       {"14 Kurrajong St", "HB-1", "Feb 18, 2025", "IN_PROGRESS"}},
      {"extracted address, created date",
       {{"id", "e2"}, {"createdAt", "2025-03-01T12:00:00"}, {"extractedDetails", R"({"address":"9 Gum Rd"})"}},
       {"9 Gum Rd", "e2", "Mar 1, 2025", "Unknown"}},
      {"nothing", {{"id", "e3"}, {"extractedDetails", R"({"address":5})"}}, {"No address", "e3", "Not set", "Unknown"}},
  };
  for (const Case& c : cases) {
    const auto event = claim(c.json);
    EXPECT_EQ((std::vector<std::string>{claimAddressText(*event), claimNumberText(*event), claimDateText(*event),
                                        claimStatusText(*event)}),
              c.texts)
        << c.label;
  }
}

// Pages hold 20 claims and are counted from 0, while the label counts from 1. The second argument
// of ofPage is the number fetched: 21, one more than a page, tells that a next page exists,
// whereas 5 on page 2 marks the end.
TEST(ClaimViewRulesTest, PageControlsCountTheShownClaims) {
  struct Case {
    const char* label;
    PaginationState pagination;
    std::size_t shown;
    bool loading;
    ClaimsPageControls expected;
  };
  // The range starts at page * 20 + 1 and ends after the shown claims, so page 1 filtered to 3
  // gives 21-23. The total is page * 20 plus the fetched number, 20 + 21 = 41, and filtering
  // leaves it alone. Loading disables both buttons. Without claims the range computes to "1-0",
  // but the sentence says "Showing 0 claims".
  const std::vector<Case> cases = {
      {"page 0 of 45",
       PaginationState::ofPage(0, 21),
       20,
       false,
       {"Showing 1-20 of 21+ claims", "1-20", "Page 1", false, true}},
      {"page 2 of 45",
       PaginationState::ofPage(2, 5),
       5,
       false,
       {"Showing 41-45 of 45+ claims", "41-45", "Page 3", true, false}},
      {"page 1 filtered to 3",
       PaginationState::ofPage(1, 21),
       3,
       false,
       {"Showing 21-23 of 41+ claims", "21-23", "Page 2", true, true}},
      {"loading",
       PaginationState::ofPage(1, 21),
       20,
       true,
       {"Showing 21-40 of 41+ claims", "21-40", "Page 2", false, false}},
      {"no claims", PaginationState::ofPage(0, 0), 0, false, {"Showing 0 claims", "1-0", "Page 1", false, false}},
  };
  for (const Case& c : cases) {
    const ClaimsPageControls got = claimsPageControls(c.pagination, c.shown, c.loading);
    EXPECT_EQ(got.showing, c.expected.showing) << c.label;
    EXPECT_EQ(got.range, c.expected.range) << c.label;
    EXPECT_EQ(got.page, c.expected.page) << c.label;
    EXPECT_EQ(got.previousEnabled, c.expected.previousEnabled) << c.label;
    EXPECT_EQ(got.nextEnabled, c.expected.nextEnabled) << c.label;
  }
}

// A claim without a name gets a general title, but one without a number gets no number line at
// all; the id is not used here as it is in the list row. The badge spells the status in words,
// where claimStatusText keeps IN_PROGRESS.
TEST(ClaimViewRulesTest, TheHeaderNamesTheClaimAndItsBadgeReadsAsWords) {
  const auto bare = claim({{"id", "e1"}});
  EXPECT_EQ(claimTitleText(*bare), "Claim Details");
  EXPECT_FALSE(claimNumberLine(*bare).has_value());
  const auto named = claim({{"id", "e2"}, {"name", "Hail"}, {"claimNumber", "HB-204871"}});
  EXPECT_EQ(claimTitleText(*named), "Hail");
  EXPECT_EQ(claimNumberLine(*named), "Claim #HB-204871");
  EXPECT_EQ(claimStatusBadgeText(ProcessingStatus::inProgress), "In Progress");
  EXPECT_EQ(claimStatusBadgeText(ProcessingStatus::underReview), "Under Review");
  EXPECT_EQ(claimStatusBadgeText(ProcessingStatus::draft), "Draft");
}

TEST(ClaimViewRulesTest, TheOverviewListsPresentValuesAndItsFallbacks) {
  const auto full = claim({{"id", "e1"},
                           {"status", "IN_PROGRESS"},
                           {"eventType", "PROPERTY"},
                           {"dateOfLoss", "2025-02-18T12:00:00"},
                           {"dateOfClaim", "2025-02-19T12:00:00"},
                           {"property",
                            {{"id", "p"},
                             {"address", "14 Kurrajong St"},
                             {"propertyOwner", "Dana Wright"},
                             {"insurer", "Harbour Mutual"},
                             {"propertyType", "RESIDENTIAL"}}}});
  EXPECT_EQ(claimOverviewPairs(*full), (std::vector<ClaimField>{{"Status", "IN_PROGRESS"},
                                                                {"Type", "Property Damage"},
                                                                {"Date of Loss", "Feb 18, 2025"},
                                                                {"Date of Claim", "Feb 19, 2025"},
                                                                {"Property", "14 Kurrajong St"},
                                                                {"Owner", "Dana Wright"},
                                                                {"Insurer", "Harbour Mutual"},
                                                                {"Property Type", "residential"}}));
  EXPECT_EQ(claimOverviewPairs(*claim({{"id", "e2"}})),
            (std::vector<ClaimField>{{"Status", "Unknown"}, {"Type", "N/A"}}));
}

// Known keys go to fixed groups in a fixed order, so Date Of Loss precedes Weather though the JSON
// has them the other way round. Other keys end in OTHER in the order they were written. Null and
// empty texts are dropped, but 0 and false are real values and stay; an array is shown as its
// JSON.
TEST(ClaimViewRulesTest, ExtractedDetailsGroupShownValuesWithReadableKeys) {
  const auto event =
      claim({{"id", "e1"},
             {"extractedDetails",
              R"({"zeta":"z","policyNumber":"P-1","weather":"Hail","propertyOwnerName":"Dana","yearBuilt":0,)"
              R"("roofType":"","isMakeSafe":false,"claimType":null,"tags":["a"],"dateOfLoss":"2025-02-18"})"}});
  const std::vector<ExtractedDetailGroup> groups = extractedDetailGroups(*event);
  // Asserted, not just expected, because the lines below index up to groups[3].
  ASSERT_EQ(groups.size(), 4U);
  EXPECT_EQ(groups[0].caption, "INCIDENT");
  EXPECT_EQ(groups[0].rows, (std::vector<ClaimField>{{"Date Of Loss", "2025-02-18"}, {"Weather", "Hail"}}));
  EXPECT_EQ(groups[1].caption, "PROPERTY");
  EXPECT_EQ(groups[1].rows, (std::vector<ClaimField>{{"Property Owner Name", "Dana"}, {"Year Built", "0"}}));
  EXPECT_EQ(groups[2].rows, (std::vector<ClaimField>{{"Policy Number", "P-1"}}));
  EXPECT_EQ(groups[3].caption, "OTHER");
  EXPECT_EQ(groups[3].rows, (std::vector<ClaimField>{{"Zeta", "z"}, {"Is Make Safe", "false"}, {"Tags", R"(["a"])"}}));
  // Extracted details are free text, so what does not parse and what parses to an array or a bare
  // string must give no groups instead of failing.
  for (const char* text : {"not json", "[1,2]", "", "\"text\""}) {
    EXPECT_TRUE(extractedDetailGroups(*claim({{"id", "e2"}, {"extractedDetails", text}})).empty()) << text;
  }
  // A group without rows is left out, so one unknown key gives a single OTHER group and no empty
  // captions before it.
  const auto unknownOnly = extractedDetailGroups(*claim({{"id", "e3"}, {"extractedDetails", R"({"hailSize":"4cm"})"}}));
  ASSERT_EQ(unknownOnly.size(), 1U);
  EXPECT_EQ(unknownOnly[0].caption, "OTHER");
}

// A space goes before each capital after the first letter, and the first letter is raised. Runs of
// capitals are not kept together, hence "U R L".
TEST(ClaimViewRulesTest, DetailKeysReadAsWords) {
  const std::vector<std::pair<std::string, std::string>> cases = {{"propertyOwnerName", "Property Owner Name"},
                                                                  {"roofType", "Roof Type"},
                                                                  {"weather", "Weather"},
                                                                  {"URL", "U R L"},
                                                                  {"", ""}};
  for (const auto& [key, readable] : cases) EXPECT_EQ(readableDetailKey(key), readable) << key;
}

// Wide layouts get more columns as the width grows, 3 at 500 and 5 at 1000, and stay at 6 from
// 1400 to 2000. The narrow layout at 400 has 3 columns and a smaller gap.
TEST(ClaimViewRulesTest, PhotoColumnsFollowTheWidth) {
  struct Case {
    double width;
    bool narrow;
    int columns;
    int gap;
  };
  const std::vector<Case> cases = {
      {1000, false, 5, 12}, {500, false, 3, 12}, {1400, false, 6, 12}, {2000, false, 6, 12}, {400, true, 3, 8}};
  for (const Case& c : cases) {
    const EvidenceGrid grid = evidenceGrid(c.width, c.narrow);
    EXPECT_EQ(grid.columns, c.columns) << c.width;
    EXPECT_EQ(grid.gap, c.gap) << c.width;
    // Gaps lie between tiles, one fewer than the columns, so tiles and gaps fill the width: (1000
    // - 4 * 12) / 5 = 190.4, and narrow (400 - 2 * 8) / 3 = 128.
    EXPECT_DOUBLE_EQ(grid.tileWidth, (c.width - (c.columns - 1) * c.gap) / c.columns) << c.width;
  }
  // The second image has no stored object and is skipped. The first takes its display name from
  // the last segment of its key, "a/b.jpg" giving "b.jpg".
  const auto event = claim(
      {{"id", "e1"}, {"images", {{{"id", "i1"}, {"s3Object", {{"id", "s1"}, {"key", "a/b.jpg"}}}}, {{"id", "i2"}}}}});
  ASSERT_EQ(evidencePhotos(*event).size(), 1U);
  EXPECT_EQ(evidencePhotos(*event).front()->displayName(), "b.jpg");
}

}  // namespace
}  // namespace tessarel::claim_view_rules_test
