/*
 * Checks the rules behind the property lists as plain functions and values, with no window,
 * container or backend. The footer, title and tab tests compare the texts and flags computed for
 * small inputs built in memory, including the fallbacks for empty pages and bare properties. The
 * selection test differs in that one object is carried through all its steps, so each expectation
 * depends on the calls before it and their order matters.
 */
#include "app/screens/properties/property_list_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/paginated_properties_notifier.h"
#include "shared/src/models/property.h"

namespace tessarel {
namespace {

// Builds a result as a loaded page would leave it. Pages count from 0 and the rows get the ids p0,
// p1 and so on.
PaginatedPropertiesResult pageOf(int page, int count, bool hasMore, bool loading = false) {
  PaginatedPropertiesResult result;
  for (int i = 0; i < count; ++i) result.properties.push_back(std::make_shared<Property>("p" + std::to_string(i)));
  // A following page is announced by counting one row more than is shown: 20 rows with more pass
  // 21, while a last page of 7 passes 7.
  result.pagination = PaginationState::ofPage(page, static_cast<std::size_t>(count + (hasMore ? 1 : 0)));
  result.isLoading = loading;
  return result;
}

TEST(PropertyListRules, ThePagedFooterCountsTheRangeAndTheButtonsFollowThePageAndTheBusyMark) {
  struct Case {
    std::string what;
    PaginatedPropertiesResult result;
    std::string showing;
    std::string range;
    bool previous;
    bool next;
  };
  // Pages hold 20 rows. Page 1 with more starts at 1 * 20 + 1 = 21, ends at 20 + 20 = 40, and its
  // total is 20 + 21 = 41. The last page of 7 ends at 40 + 7 = 47.
  const std::vector<Case> cases = {
      {"page 1 of 20 with more", pageOf(1, 20, true), "Showing 21-40 of 41+ properties", "21-40", true, true},
      {"a last page of 7", pageOf(2, 7, false), "Showing 41-47 of 47+ properties", "41-47", true, false},
      {"busy", pageOf(1, 20, true, true), "Showing 21-40 of 41+ properties", "21-40", false, false},
      {"the first page", pageOf(0, 3, false), "Showing 1-3 of 3+ properties", "1-3", false, false},
      {"nothing", pageOf(0, 0, false), "Showing 0 properties", "1-0", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pagedShowingText(c.result), c.showing) << c.what;
    // The bare range has no special case for an empty page: it starts at 1 and ends at 0, hence
    // "1-0", while the sentence above switches to its own wording.
    EXPECT_EQ(pagedRangeText(c.result), c.range) << c.what;
    // The busy case has a page on either side and still allows neither button, so loading outranks
    // the page position.
    EXPECT_EQ(canLoadPreviousPage(c.result), c.previous) << c.what;
    EXPECT_EQ(canLoadNextPage(c.result), c.next) << c.what;
  }
}

TEST(PropertyListRules, RowsAndCardsNameWhatIsThereAndFallBackApart) {
  // Only the id is present, so each text read from `bare` below is a fallback.
  const Property bare = Property::fromJson({{"id", "p1"}});
  const Property full = Property::fromJson({{"id", "p2"},
                                            {"name", "Bay"},
                                            {"address", "1 Bay Rd"},
                                            {"propertyOwner", "Kim"},
                                            {"insurer", "Harbour"},
                                            {"propertyType", "INDUSTRIAL"}});
  const Property addressOnly =
      Property::fromJson({{"id", "p3"}, {"address", "2 Bay Rd"}, {"propertyType", "COMMERCIAL"}});
  // The flag picks between two wordings of the same fallback, and likewise for the owner below.
  EXPECT_EQ(propertyTitle(bare, false), "Unnamed");
  EXPECT_EQ(propertyTitle(bare, true), "Unnamed Property");
  EXPECT_EQ(propertySubtitle(bare), "");
  EXPECT_EQ(propertyOwnerText(bare, false), "-");
  EXPECT_EQ(propertyOwnerText(bare, true), "N/A");
  EXPECT_EQ(propertyInsurerText(bare), "-");
  // A property without a type counts as residential; the label is not left blank.
  EXPECT_EQ(propertyTypeLabel(bare), "Residential");
  EXPECT_EQ(propertyTitle(full, true), "Bay");
  EXPECT_EQ(propertySubtitle(full), "1 Bay Rd");
  EXPECT_EQ(propertyInsurerText(full), "Harbour");
  EXPECT_EQ(propertyTypeLabel(full), "Industrial");
  // The address moves up to stand in for the missing name, and the subtitle then stays empty so
  // that it is not shown twice.
  EXPECT_EQ(propertyTitle(addressOnly, false), "2 Bay Rd");
  EXPECT_EQ(propertySubtitle(addressOnly), "");
  EXPECT_EQ(propertyTypeLabel(addressOnly), "Commercial");
  // The question uses the same fallback, so a nameless property is still identified by its
  // address.
  EXPECT_EQ(deletePropertyQuestion(addressOnly),
            "Are you sure you want to delete \"2 Bay Rd\"? This action cannot be undone.");
}

TEST(PropertyListRules, TheTabsNameThemselvesByWidthAndTeamComesAndGoes) {
  const auto labels = [](bool narrow, bool team) {
    std::vector<std::string> names;
    for (const auto& tab : propertiesTabs(narrow, team)) names.push_back(tab.label);
    return names;
  };
  EXPECT_EQ(labels(false, false),
            (std::vector<std::string>{"All Properties", "Residential", "Commercial", "Recently Added"}));
  EXPECT_EQ(labels(true, true), (std::vector<std::string>{"All", "Home", "Business", "New", "Team"}));
  // The second argument is the new number of tabs. Index 4 is past the end of four tabs (0 to 3)
  // and falls back to 0; index 3 of four is the last valid one and stays.
  EXPECT_EQ(tabIndexAfterCountChange(4, 4), 0) << "losing the selected Team tab selects All Properties";
  EXPECT_EQ(tabIndexAfterCountChange(2, 5), 2);
  EXPECT_EQ(tabIndexAfterCountChange(3, 4), 3);
}

TEST(PropertyListRules, TheSelectionTicksTheHeaderWithEveryRowAndForgetsWhatIsNoLongerShown) {
  const std::vector<std::string> page1 = {"a", "b", "c"};
  PropertySelection selection;
  // The selection has to know the shown rows before it can tell whether all are ticked, so they
  // are given first and again with each change.
  selection.keepShown(page1);
  EXPECT_FALSE(selection.allTicked()) << "nothing ticked yet";
  selection.setTicked("a", true, page1);
  selection.setTicked("b", true, page1);
  EXPECT_FALSE(selection.allTicked());
  selection.setTicked("c", true, page1);
  EXPECT_TRUE(selection.allTicked()) << "every row ticks the header";
  selection.setTicked("b", false, page1);
  EXPECT_FALSE(selection.allTicked()) << "clearing one clears it";
  EXPECT_TRUE(selection.isTicked("a"));
  EXPECT_FALSE(selection.isTicked("b"));

  // Another page keeps only what it still shows.
  const std::vector<std::string> page2 = {"c", "d"};
  selection.keepShown(page2);
  // a and c were ticked, and of these only c is among c and d.
  EXPECT_EQ(selection.count(), 1u);
  EXPECT_FALSE(selection.isTicked("a"));
  EXPECT_TRUE(selection.isTicked("c"));
  // c is already ticked, so this adds d alone.
  selection.setAllTicked(true, page2);
  EXPECT_TRUE(selection.allTicked());
  EXPECT_TRUE(selection.isTicked("d"));
  selection.setAllTicked(false, page2);
  EXPECT_EQ(selection.count(), 0u);
  EXPECT_FALSE(selection.allTicked());

  // An empty list is never all ticked, even with the header ticked before.
  selection.setAllTicked(true, page2);
  selection.keepShown({});
  EXPECT_FALSE(selection.allTicked());
  // Both ticks go with their rows. The zero count alone must not read as "all of none are ticked".
  EXPECT_EQ(selection.count(), 0u);
}

}  // namespace
}  // namespace tessarel
