/*
 * Checks the rules that decide what an assessment's details page shows: the line items listed for
 * a selected image, the title, counts and totals, the effective tax and unit system, and the
 * choice of panel and table mode. The tests build small model objects in memory with the helpers
 * below, call a rule function and compare its return value, so no window is opened. Many of them
 * loop over a table of cases whose label is printed on failure, so a new case is usually one more
 * row. Each test builds its own objects, so none depends on another or on the order they run in.
 */
#include "app/screens/assessments/details_content_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel::details_content_rules_test {
namespace {

using Items = std::vector<std::shared_ptr<LineItem>>;

// Without a second argument the image has no location at all, which is a different input from a
// location of blanks; the fixture below holds one of each.
std::shared_ptr<AssessmentImage> image(const std::string& id, std::optional<std::string> location = std::nullopt) {
  auto made = std::make_shared<AssessmentImage>();
  made->id = id;
  made->location = std::move(location);
  return made;
}

// The cost goes into the stored cost and stays unset when none is given, so a group made this way
// has no figure of its own that could hide the sum of its children.
std::shared_ptr<LineItem> item(const std::string& id, std::optional<double> cost = std::nullopt) {
  auto made = std::make_shared<LineItem>(id);
  made->storedCost = cost;
  return made;
}

// Links the item to the very image object passed in, so the item sees the same id and location as
// the fixture's list of images.
std::shared_ptr<LineItem> onImage(const std::string& id, const std::shared_ptr<AssessmentImage>& on) {
  auto made = item(id);
  made->assessmentImage = on;
  return made;
}

// Reduces a list to its ids in list order, so one comparison checks both membership and order. An
// item without an id becomes an empty string instead of being dropped, which keeps the length
// honest.
std::vector<std::string> ids(const Items& items) {
  std::vector<std::string> out;
  for (const auto& entry : items) out.push_back(entry->id.value_or(""));
  return out;
}

// Three images of the kitchen (one padded with blanks), one blank, one bare; an item on each, two assessment-wide
// items and one on a file.
struct VisibleFixture {
  std::shared_ptr<AssessmentImage> paddedKitchen = image("k1", " Kitchen ");
  std::shared_ptr<AssessmentImage> kitchen2 = image("k2", "Kitchen");
  std::shared_ptr<AssessmentImage> kitchen3 = image("k3", "Kitchen");
  std::shared_ptr<AssessmentImage> blank = image("b", "   ");
  std::shared_ptr<AssessmentImage> bare = image("n");
  // Must stay declared after the five images: members are initialised in declaration order, and
  // this list copies their pointers.
  std::vector<std::shared_ptr<AssessmentImage>> images{paddedKitchen, kitchen2, kitchen3, blank, bare};
  Items roots;

  // The order of these pushes is part of the test data. on-k2 stands before on-k1, so tree order
  // can be told from image order, and wide-1 stands first, so a result that lists it after the
  // image's items shows that the assessment-wide ones are moved to the end.
  VisibleFixture() {
    roots.push_back(item("wide-1"));
    roots.push_back(onImage("on-k2", kitchen2));
    roots.push_back(onImage("on-b", blank));
    // Has a file and no image, so a rule that looked only for a missing image would take it for an
    // assessment-wide item.
    auto onFile = item("on-file");
    onFile->assessmentFile = std::make_shared<AssessmentFile>(nullptr, "f1", "plan.pdf");
    roots.push_back(onFile);
    roots.push_back(onImage("on-k1", paddedKitchen));
    roots.push_back(onImage("on-n", bare));
    roots.push_back(onImage("on-k3", kitchen3));
    roots.push_back(item("wide-2"));
  }
};

TEST(VisibleLineItemsTest, ALocationListsTheItemsOfAllItsImagesThenTheAssessmentWideOnes) {
  VisibleFixture f;
  struct Case {
    const char* label;
    std::shared_ptr<AssessmentImage> selected;
    std::vector<std::string> expected;
  };
  // The padded " Kitchen " and "Kitchen" count as one location, so selecting k1 or k3 gathers the
  // items of k1, k2 and k3 in root order: on-k2, on-k1, on-k3, then the two wide ones. Blank and
  // missing locations group nothing: b does not bring in the item of n, nor n that of b.
  const std::vector<Case> cases{
      {"padded kitchen: all three kitchens, tree order",
       f.paddedKitchen,
       {"on-k2", "on-k1", "on-k3", "wide-1", "wide-2"}},
      {"plain kitchen: the padded one belongs too", f.kitchen3, {"on-k2", "on-k1", "on-k3", "wide-1", "wide-2"}},
      {"blank location: its own items only", f.blank, {"on-b", "wide-1", "wide-2"}},
      {"no location: its own items only", f.bare, {"on-n", "wide-1", "wide-2"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ids(visibleLineItemsFor(f.roots, f.images, *c.selected)), c.expected) << c.label;
  }
}

TEST(VisibleLineItemsTest, AnItemOnAFileOnlyIsNeverListed) {
  VisibleFixture f;
  // Goes through every image, since the blank and bare ones take a different path from those that
  // share a location.
  for (const auto& selected : f.images) {
    for (const std::string& id : ids(visibleLineItemsFor(f.roots, f.images, *selected))) EXPECT_NE(id, "on-file");
  }
}

TEST(MainContentTitleTest, LocationThenNameThenDescriptionThenNone) {
  struct Case {
    const char* label;
    std::optional<std::string> location, name, description;
    std::optional<std::string> expected;
  };
  // An empty string counts as missing at each step, so "" as location falls to the name and "" as
  // name falls to the description. The suffix about all items is added to a location only, because
  // only a location gathers the items of several images.
  const std::vector<Case> cases{
      {"location wins", "Kitchen", "IMG_1", "north wall", "Kitchen (All items in this location)"},
      {"empty location gives the name", "", "IMG_1", "north wall", "IMG_1"},
      {"no name gives the description", std::nullopt, std::nullopt, "north wall", "north wall"},
      {"empty name gives the description", std::nullopt, "", "north wall", "north wall"},
      {"nothing gives none", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    AssessmentImage shown;
    shown.location = c.location;
    shown.name = c.name;
    shown.description = c.description;
    EXPECT_EQ(mainContentTitle(shown), c.expected) << c.label;
  }
  // The rule itself returns no title when the image has nothing to offer; this fallback text is a
  // separate constant, so it is checked apart from the table.
  EXPECT_EQ(kSelectedImageTitle, "Selected Image");
}

TEST(ImageAnalysisTest, OnlyQueuedInProgressAndPreprocessingCountAsBeingAnalysed) {
  const auto shown = image("i1");
  const std::vector<std::pair<ProcessingStatus, bool>> cases{
      {ProcessingStatus::queued, true},          {ProcessingStatus::inProgress, true},
      {ProcessingStatus::inPreProcessing, true}, {ProcessingStatus::succeeded, false},
      {ProcessingStatus::notStarted, false},     {ProcessingStatus::errored, false},
  };
  for (const auto& [status, expected] : cases) {
    // Each status is tried twice, once under the image's own id and once under another id. The
    // second lookup must be false even for a queued status: an image without an entry is not being
    // analysed, whatever the others are doing.
    EXPECT_EQ(isImageBeingAnalysed({{"i1", status}}, *shown), expected) << status.toString();
    EXPECT_FALSE(isImageBeingAnalysed({{"other", status}}, *shown));
  }
}

// A group with three children, the first of which carries one dependency item.
Items groupWithThreeChildrenAndADependency() {
  auto group = item("g");
  // The type matters for the totals: the group has no stored cost, and its figure is taken from
  // its children.
  group->lineItemType = "GROUP";
  for (const char* id : {"c1", "c2", "c3"}) group->childLineItems.push_back(item(id, 100));
  group->childLineItems[0]->dependencyLineItems.push_back(item("d1", 50));
  return {group};
}

TEST(LineItemCountTest, ChildrenAndDependenciesCountToAnyDepthAndACycleEnds) {
  const Items group = groupWithThreeChildrenAndADependency();
  EXPECT_EQ(countLineItemsRecursive(group), 5) << "group, three children, one dependency";
  EXPECT_EQ(countLineItemsRecursive({}), 0);
  auto a = item("a");
  auto b = item("b");
  // Builds a loop through both kinds of link: a depends on b, and b has a as its child. The count
  // has to remember the items it has met, or it would never return; here it meets a, then b, and
  // stops at 2.
  a->dependencyLineItems.push_back(b);
  b->childLineItems.push_back(a);
  EXPECT_EQ(countLineItemsRecursive({a}), 2) << "a cycle counts each item once";
  b->childLineItems.clear();  // the cycle would keep both alive
}

TEST(LineItemTotalsTest, TheDetailsBarCountsRecursivelyAndTheTitleCountsTopLevelOnly) {
  const Items visible = groupWithThreeChildrenAndADependency();
  // Tax and preferences are left at their defaults, and the bar still carries the tax name GST.
  const LineItemTotalBarInputs totals = mainContentTotals(visible, {}, {});
  EXPECT_EQ(visible.size(), 1u) << "title count";
  EXPECT_EQ(totals.itemCount, 5) << "bar count";
  // Three children at 100 give 300. The dependency of 50 under c1 raises the item count to 5 but
  // adds nothing to this total.
  EXPECT_DOUBLE_EQ(totals.total, 300) << "the group's cost is its children's";
  EXPECT_EQ(totals.taxName, "GST");
  EXPECT_EQ(totals.style, LineItemTotalBarStyle::full);
}

TEST(LineItemTotalsTest, TheBeforeMarginFigureShowsOnlyAboveZeroWithThePreferenceOn) {
  struct Case {
    const char* label;
    std::vector<std::optional<double>> beforeMargin;
    bool preference;
    std::optional<double> expected;
  };
  // Items without a figure add nothing to the sum: 40, none and 60 give 100. A sum of 0, or of -3
  // from -5 and 2, yields no figure at all, so the bar has nothing to show even with the
  // preference on.
  const std::vector<Case> cases{
      {"sum above 0, preference on", {40.0, std::nullopt, 60.0}, true, 100.0},
      {"sum above 0, preference off", {40.0, 60.0}, false, std::nullopt},
      {"sum of 0", {0.0, std::nullopt}, true, std::nullopt},
      {"sum below 0", {-5.0, 2.0}, true, std::nullopt},
  };
  for (const Case& c : cases) {
    Items items;
    for (const auto& value : c.beforeMargin) {
      // The size is read before the item is added, so the ids run x0, x1, x2. The stored cost of
      // 10 is separate from the figure before margin set on the next line.
      items.push_back(item("x" + std::to_string(items.size()), 10));
      items.back()->costBeforeMargin = value;
    }
    const LineItemTotalsPreferences preferences{.showPreMarginCost = c.preference, .showMarkup = true};
    const LineItemTotalBarInputs totals = mainContentTotals(items, {0.15, "VAT"}, preferences);
    EXPECT_EQ(totals.beforeMarginTotal, c.expected) << c.label;
    EXPECT_EQ(totals.taxRate, 0.15) << c.label;
    EXPECT_EQ(totals.taxName, "VAT") << c.label;
    EXPECT_TRUE(totals.showMarkup) << c.label;
  }
}

TEST(LineItemTotalsTest, TheItemsTabPrefersTheTreesBeforeMarginTotalAndItsHeaderHeightFollows) {
  Items roots{item("a", 10), item("b", 20)};
  roots[0]->costBeforeMargin = 7;
  roots[1]->costBeforeMargin = 8;
  struct Case {
    const char* label;
    std::optional<double> tree;
    bool preference;
    std::optional<double> expected;
    int height;
  };
  // The tree's figure is taken only when it is above 0; at 0 or without one, the items' own
  // figures are summed, 7 + 8 = 15. The header is 60 high when a figure is shown and 46 when it is
  // not, so the height follows from the result and not from the preference alone.
  const std::vector<Case> cases{
      {"the tree's figure above 0", 42.0, true, 42.0, 60},
      {"the tree's 0 gives the items' sum", 0.0, true, 15.0, 60},
      {"no tree data gives the items' sum", std::nullopt, true, 15.0, 60},
      {"preference off", 42.0, false, std::nullopt, 46},
  };
  for (const Case& c : cases) {
    const LineItemTotalBarInputs totals =
        mobileItemsTotals(roots, c.tree, {}, {.showPreMarginCost = c.preference, .showMarkup = false});
    EXPECT_EQ(totals.beforeMarginTotal, c.expected) << c.label;
    EXPECT_EQ(pinnedTotalsHeaderHeight(totals), c.height) << c.label;
    EXPECT_EQ(totals.style, LineItemTotalBarStyle::compact) << c.label;
    EXPECT_EQ(totals.itemCount, 2) << c.label;
  }
  Items none{item("z", 5)};
  // Neither source is above 0 here, so there is no figure and the header keeps its lower height.
  none[0]->costBeforeMargin = 0;
  EXPECT_EQ(pinnedTotalsHeaderHeight(mobileItemsTotals(none, 0.0, {}, {})), 46) << "both at 0";
}

TEST(LineItemTotalsTest, ThePinnedHeaderChangesWithAnyFigureAndAlwaysForATotalThatIsNoNumber) {
  const LineItemTotalBarInputs base = mobileItemsTotals({item("a", 10)}, std::nullopt, {0.1, "GST"}, {});
  EXPECT_FALSE(pinnedTotalsHeaderChanged(base, base));
  // Copies the base, lets the caller edit one field and compares the two, so each line below shows
  // that this single field is enough to report a change.
  auto changed = [&base](auto edit) {
    LineItemTotalBarInputs next = base;
    edit(next);
    return pinnedTotalsHeaderChanged(base, next);
  };
  EXPECT_TRUE(changed([](auto& t) { t.itemCount = 2; }));
  EXPECT_TRUE(changed([](auto& t) { t.total = 11; }));
  EXPECT_TRUE(changed([](auto& t) { t.taxRate = 0.2; }));
  EXPECT_TRUE(changed([](auto& t) { t.taxName = "VAT"; }));
  EXPECT_TRUE(changed([](auto& t) { t.beforeMarginTotal = 3; }));
  EXPECT_TRUE(changed([](auto& t) { t.showMarkup = true; }));
  LineItemTotalBarInputs notANumber = base;
  // NaN is unequal even to itself, so comparing the inputs with themselves still reports a change.
  // A header with such a total therefore counts as changed on each comparison.
  notANumber.total = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(pinnedTotalsHeaderChanged(notANumber, notANumber));
}

TEST(EffectiveTaxTest, EachOfRateAndNameFallsBackFromAssessmentToCompanyToUser) {
  struct Case {
    const char* label;
    std::optional<double> assessmentRate, companyRate, userRate;
    std::optional<std::string> assessmentName, companyName, userName;
    EffectiveTax expected;
  };
  // Rate and name are looked up independently, so they may come from different places: in the
  // mixed row the assessment gives 0.1 while the name falls through the company to the user's "U".
  const std::vector<Case> cases{
      {"the assessment's own", 0.1, 0.2, 0.3, "A", "C", "U", {0.1, "A"}},
      {"the company's", std::nullopt, 0.2, 0.3, std::nullopt, "C", "U", {0.2, "C"}},
      {"the user's", std::nullopt, std::nullopt, 0.3, std::nullopt, std::nullopt, "U", {0.3, "U"}},
      {"mixed: rate own, name the user's", 0.1, std::nullopt, 0.3, std::nullopt, std::nullopt, "U", {0.1, "U"}},
      {"none anywhere", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    Assessment assessment("a");
    assessment.taxRate = c.assessmentRate;
    assessment.taxName = c.assessmentName;
    User company;
    company.taxRate = c.companyRate;
    company.taxName = c.companyName;
    User user;
    user.taxRate = c.userRate;
    user.taxName = c.userName;
    EXPECT_EQ(effectiveTaxFor(&assessment, &company, &user), c.expected) << c.label;
  }
  // A null assessment ends the lookup at once: the user's 0.3 is not used as a fallback. The unit
  // system rule below differs, as it goes on to the user.
  User user;
  user.taxRate = 0.3;
  EXPECT_EQ(effectiveTaxFor(nullptr, nullptr, &user), EffectiveTax{}) << "no assessment, no tax";
}

TEST(EffectiveUnitSystemTest, OwnSystemThenCountryThenUserThenCompany) {
  struct Case {
    const char* label;
    std::optional<std::string> own, country, userCountry, companyCountry;
    std::optional<std::string> expected;
  };
  // An own value is trimmed and compared without regard to case, and counts only if it names a
  // known system. After that the first country that is not blank decides: US, LR and MM give
  // imperial, others metric. So AU on the assessment gives metric although user and company are in
  // the US, while a country of two blanks is passed over.
  const std::vector<Case> cases{
      {"own padded imperial wins over a metric country", " Imperial ", "NZ", "NZ", "NZ", "imperial"},
      {"own metric wins over US", "METRIC", "US", "US", "US", "metric"},
      {"US", std::nullopt, "US", "NZ", "NZ", "imperial"},
      {"LR", std::nullopt, "LR", std::nullopt, std::nullopt, "imperial"},
      {"MM", std::nullopt, "MM", std::nullopt, std::nullopt, "imperial"},
      {"another country", std::nullopt, "AU", "US", "US", "metric"},
      {"an unknown own value is passed over", "furlongs", "GB", std::nullopt, std::nullopt, "metric"},
      {"then the user's country", std::nullopt, std::nullopt, "US", "NZ", "imperial"},
      {"then a company's", std::nullopt, "  ", std::nullopt, "US", "imperial"},
      {"else none", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    Assessment assessment("a");
    assessment.unitSystem = c.own;
    assessment.country = c.country;
    User user;
    user.country = c.userCountry;
    // The company is not passed to the rule; it is reached through the entity of one of the user's
    // roles, so the role has to be attached to the user first.
    auto company = std::make_shared<User>();
    company->country = c.companyCountry;
    auto role = std::make_shared<UserRole>();
    role->entity = company;
    user.entityRoles.push_back(role);
    EXPECT_EQ(effectiveUnitSystemFor(&assessment, &user), c.expected) << c.label;
  }
  User american;
  american.country = "US";
  EXPECT_EQ(effectiveUnitSystemFor(nullptr, &american), "imperial") << "no assessment: the user's";
  EXPECT_EQ(effectiveUnitSystemFor(nullptr, nullptr), std::nullopt);
}

// The first flag has opposite senses in the two table rules: the main content needs true to allow
// a table, the mobile tab needs false. For the totals bar, any one of the three flags is enough to
// hide it.
TEST(DetailsModesTest, TableModeAndTheTotalsBar) {
  EXPECT_TRUE(mainContentTableMode(true, LineItemDisplayMode::table));
  EXPECT_FALSE(mainContentTableMode(false, LineItemDisplayMode::table)) << "a snapshot always shows cards";
  EXPECT_FALSE(mainContentTableMode(true, LineItemDisplayMode::cards));
  EXPECT_TRUE(mobileItemsTableMode(false, LineItemDisplayMode::table));
  EXPECT_FALSE(mobileItemsTableMode(true, LineItemDisplayMode::table));
  EXPECT_TRUE(mainContentShowsTotalBar(false, false, false));
  EXPECT_FALSE(mainContentShowsTotalBar(true, false, false)) << "mobile";
  EXPECT_FALSE(mainContentShowsTotalBar(false, true, false)) << "empty list";
  EXPECT_FALSE(mainContentShowsTotalBar(false, false, true)) << "table mode";
}

TEST(DetailsPanelSelectionTest, TheTypeDecidesAndAMissingItemGivesNoPanel) {
  auto line = item("l");
  auto damage = std::make_shared<DamageItem>("d");
  EXPECT_EQ(detailsPanelSelection(SelectionType::lineItem, line, damage), SelectionState::ofLineItem(line));
  EXPECT_EQ(detailsPanelSelection(SelectionType::damageItem, line, damage), SelectionState::ofDamageItem(damage));
  // A missing item does not fall back to the other one, although a damage item is at hand; the
  // result is an empty selection.
  EXPECT_EQ(detailsPanelSelection(SelectionType::lineItem, nullptr, damage).type, SelectionType::none);
  EXPECT_EQ(detailsPanelSelection(SelectionType::damageItem, line, nullptr).type, SelectionType::none);
  EXPECT_EQ(detailsPanelSelection(SelectionType::none, line, damage).type, SelectionType::none);
}

}  // namespace
}  // namespace tessarel::details_content_rules_test
