/*
 * Checks the display rules of the issue widgets by calling them with plain values: badge texts and
 * colours, drop zones, guide and popover positions, picker choices and timer figures. Several
 * tests walk a table and stream the row's label, so a failure names its row. Theme colours are
 * compared with the scheme that was passed in, while fixed colours are spelled out.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hub/services/timer_notifier.h"
#include "hub/services/timer_service.h"
#include "hub/widgets/assignee_avatars.h"
#include "hub/widgets/cadix_popover.h"
#include "hub/widgets/dependency_chip.h"
#include "hub/widgets/indent_guidelines_painter.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_pickers.h"
#include "hub/widgets/issue_row_views.h"
#include "hub/widgets/issue_tree_views.h"
#include "hub/widgets/issue_type_style.h"
#include "hub/widgets/progress_chip.h"
#include "hub/widgets/timer_controls.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/app_theme.h"

namespace cadix {
namespace {

using tessarel::Color;
using tessarel::Json;
using tessarel::LineItem;
using tessarel::LineItemType;
using tessarel::ProcessingStatus;
using tessarel::ThemeData;
using tessarel::User;

// Returns a new theme by value, so a test can alter its own copy, as the outline check does.
ThemeData lightTheme() {
  return tessarel::AppTheme::build(std::nullopt, tessarel::Brightness::light, tessarel::AppStyle::material, 1.0);
}

// The argument order differs from User's constructor, which takes id and email first. Users share
// the id "u" unless a test passes its own.
std::shared_ptr<User> user(std::optional<std::string> first, std::optional<std::string> last,
                           std::optional<std::string> email, std::string id = "u") {
  return std::make_shared<User>(id, email, first, last);
}

std::shared_ptr<LineItem> issue(Json json) { return std::make_shared<LineItem>(LineItem::fromJson(json)); }

// The name match is case-sensitive: EPIC has its own colour and icon, epic gets the default. TASK
// and MILESTONE look like the default too, so grey does not prove an unknown name.
TEST(IssueTypeStyleTest, GivesEachAgileTypeItsColourAndEveryOtherNameTheGrey) {
  const struct {
    const char* name;
    std::uint32_t color;
    const char* icon;
  } cases[] = {
      {"EPIC", 0xFF7C3AED, "auto_awesome"},
      {"SPRINT", 0xFF059669, "flag"},
      {"STORY", 0xFF2563EB, "book"},
      {"BUG", 0xFFDC2626, "bug_report"},
      {"FEATURE", 0xFF0891B2, "star_border"},
      {"TASK", 0xFF6B7280, "check_box_outline_blank"},
      {"MILESTONE", 0xFF6B7280, "check_box_outline_blank"},
      {"epic", 0xFF6B7280, "check_box_outline_blank"},
      {"LABOUR", 0xFF6B7280, "check_box_outline_blank"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IssueTypeStyle::colorFor(c.name), Color{c.color}) << c.name;
    EXPECT_EQ(IssueTypeStyle::iconFor(c.name), c.icon) << c.name;
  }
  EXPECT_EQ(IssueTypeStyle::labelFor(LineItemType::SITESERVICE), "Site Service");
  EXPECT_EQ(IssueTypeStyle::labelFor(LineItemType::SOQ), "SOQ");
  EXPECT_EQ(IssueTypeStyle::labelFor(LineItemType::MILESTONE), "Milestone");
}

// Presets match in any case, unlike type names. An empty string counts as no priority, and custom
// text is kept as typed. A preset's two colours differ just in the leading 1E or FF.
TEST(PriorityBadgeTest, LabelsPresetsInAnyCaseAndKeepsCustomTextOnTheHigherContainer) {
  const ThemeData theme = lightTheme();
  const auto& scheme = theme.colorScheme;
  const struct {
    std::optional<std::string> priority;
    const char* label;
    BadgeColors colors;
  } cases[] = {
      {std::nullopt, "No priority", {scheme.surfaceContainer, withAlpha(scheme.onSurface, 140)}},
      {"", "No priority", {scheme.surfaceContainer, withAlpha(scheme.onSurface, 140)}},
      {"high", "High", {Color{0x1EEF4444}, Color{0xFFEF4444}}},
      {"MEDIUM", "Medium", {Color{0x1EF59E0B}, Color{0xFFF59E0B}}},
      {"Low", "Low", {Color{0x1E10B981}, Color{0xFF10B981}}},
      {"P0", "P0", {scheme.surfaceContainerHigh, withAlpha(scheme.onSurface, 200)}},
  };
  for (const auto& c : cases) {
    const std::string shown = c.priority.value_or("(none)");
    EXPECT_EQ(PriorityBadge::labelFor(c.priority), c.label) << shown;
    EXPECT_EQ(PriorityBadge::colorsFor(theme, c.priority), c.colors) << shown;
  }
}

TEST(StatusBadgeTest, NamesTheModuleStatusesAndShowsAnyOtherAsUnknownOnTheNeutralBadge) {
  const ThemeData theme = lightTheme();
  const auto& scheme = theme.colorScheme;
  // Covers Submitted and Rejected, which have names but no colours of their own, and statuses
  // shown as Unknown. Not Started is a different pair: same surface, but alpha 180.
  const BadgeColors neutral{scheme.surfaceContainer, withAlpha(scheme.onSurface, 160)};
  const struct {
    ProcessingStatus status;
    const char* label;
    BadgeColors colors;
  } cases[] = {
      {ProcessingStatus::notStarted, "Not Started", {scheme.surfaceContainer, withAlpha(scheme.onSurface, 180)}},
      {ProcessingStatus::backlog, "Backlog", {Color{0x1E6366F1}, Color{0xFF6366F1}}},
      {ProcessingStatus::inProgress, "In Progress", {Color{0x1E3B82F6}, Color{0xFF3B82F6}}},
      {ProcessingStatus::succeeded, "Done", {Color{0x1E10B981}, Color{0xFF10B981}}},
      {ProcessingStatus::errored, "Error", {scheme.errorContainer, scheme.onErrorContainer}},
      {ProcessingStatus::draft, "Draft", {scheme.surfaceContainerHighest, withAlpha(scheme.onSurface, 180)}},
      {ProcessingStatus::queued, "Queued", {Color{0x1EF59E0B}, Color{0xFFF59E0B}}},
      {ProcessingStatus::cancelled, "Cancelled", {scheme.surfaceContainerHighest, withAlpha(scheme.onSurface, 160)}},
      {ProcessingStatus::underReview, "Under Review", {Color{0x1E8B5CF6}, Color{0xFF8B5CF6}}},
      {ProcessingStatus::approved, "Approved", {Color{0x1E10B981}, Color{0xFF10B981}}},
      {ProcessingStatus::submitted, "Submitted", neutral},
      {ProcessingStatus::rejected, "Rejected", neutral},
      {ProcessingStatus::archived, "Archived", {scheme.surfaceContainerHighest, withAlpha(scheme.onSurface, 160)}},
      {ProcessingStatus::todayActive, "Today", {Color{0x1EF97316}, Color{0xFFF97316}}},
      {ProcessingStatus::expired, "Unknown", neutral},
      {ProcessingStatus::published, "Unknown", neutral},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StatusBadge::labelFor(c.status), c.label) << c.status.toJson();
    EXPECT_EQ(StatusBadge::colorsFor(theme, c.status), c.colors) << c.status.toJson();
  }
}

// Wording and colours are separate from StatusBadge: underReview reads "In review" here and shares
// the blue of inProgress. Grey does not mean not started, since Rejected, Errored and Draft are
// grey too.
TEST(StatusPillTest, ShowsTheCardLabelsAndAnyOtherStatusAsNotStartedInGrey) {
  const ThemeData theme = lightTheme();
  const struct {
    std::optional<ProcessingStatus> status;
    const char* label;
    std::uint32_t color;
  } cases[] = {
      {std::nullopt, "Not started", 0xFF6B7280},
      {ProcessingStatus::notStarted, "Not started", 0xFF6B7280},
      {ProcessingStatus::inProgress, "In progress", 0xFF3B82F6},
      {ProcessingStatus::queued, "Queued", 0xFFF59E0B},
      {ProcessingStatus::underReview, "In review", 0xFF3B82F6},
      {ProcessingStatus::submitted, "Submitted", 0xFF3B82F6},
      {ProcessingStatus::approved, "Approved", 0xFF10B981},
      {ProcessingStatus::succeeded, "Done", 0xFF10B981},
      {ProcessingStatus::rejected, "Rejected", 0xFF6B7280},
      {ProcessingStatus::cancelled, "Cancelled", 0xFF6B7280},
      {ProcessingStatus::errored, "Errored", 0xFF6B7280},
      {ProcessingStatus::draft, "Draft", 0xFF6B7280},
      {ProcessingStatus::archived, "Archived", 0xFF6B7280},
      {ProcessingStatus::todayActive, "Today", 0xFFF97316},
      {ProcessingStatus::backlog, "Backlog", 0xFF6B7280},
      {ProcessingStatus::expired, "Not started", 0xFF6B7280},
  };
  for (const auto& c : cases) {
    const std::string shown(c.status ? c.status->toJson() : "(none)");
    EXPECT_EQ(StatusPill::labelFor(c.status), c.label) << shown;
    EXPECT_EQ(StatusPill::colorFor(theme, c.status), Color{c.color}) << shown;
  }
}

// Whitespace left around the removed block is trimmed as well, so a lone line break does not count
// as text. An empty string means there is no second line.
TEST(IssueRowViewsTest, ADescriptionOfOnlyTheMetadataBlockGivesNoSecondLine) {
  const auto metaOnly = issue({{"id", "a"}, {"description", "<!-- cadix-meta\n{\"k\":1}\ncadix-meta -->\n"}});
  EXPECT_EQ(IssueNameBlock::secondLine(*metaOnly), "");
  const auto withText = issue({{"id", "b"}, {"description", "  Fix the roof  \n<!-- cadix-meta\n{}\ncadix-meta -->"}});
  EXPECT_EQ(IssueNameBlock::secondLine(*withText), "Fix the roof");
}

// A blank last name without a first name counts as no name. The temporary shared_ptr lives until
// the comparison ends, which keeps the raw pointer valid.
TEST(IssueRowViewsTest, NamesTheCreatorByNameThenEmailThenUnknown) {
  EXPECT_EQ(CreatedByAvatar::tooltipFor(user("Ada", "Lovelace", "ada@x.io").get()), "Created by Ada Lovelace");
  EXPECT_EQ(CreatedByAvatar::tooltipFor(user(std::nullopt, " ", "ada@x.io").get()), "Created by ada@x.io");
  EXPECT_EQ(CreatedByAvatar::tooltipFor(user(std::nullopt, std::nullopt, std::nullopt).get()), "Created by unknown");
  EXPECT_EQ(CreatedByAvatar::tooltipFor(nullptr), "Created by unknown");
}

// The band is height / 4 held between 24 and 44. 48 gives 12, raised to 24, so the bands meet and
// y = 24 goes to above; 200 gives 50, cut to 44. Height 0 has to be a case of its own, because y =
// 0 would otherwise fall in a 24 px top band.
TEST(IssueDropIntentTest, TheBandIsAQuarterOfTheRowBetween24And44) {
  const struct {
    const char* label;
    double height;
    double y;
    IssueDropIntent intent;
  } cases[] = {
      {"48 px row: top 24 px above", 48, 24, IssueDropIntent::above},
      {"48 px row: just past the band below", 48, 24.5, IssueDropIntent::below},
      {"48 px row has no middle", 48, 30, IssueDropIntent::below},
      {"100 px row: band 25, inside it", 100, 25, IssueDropIntent::above},
      {"100 px row: middle", 100, 50, IssueDropIntent::makeSubtask},
      {"100 px row: bottom band", 100, 76, IssueDropIntent::below},
      {"200 px row: band capped at 44", 200, 45, IssueDropIntent::makeSubtask},
      {"200 px row: within 44 of the top", 200, 44, IssueDropIntent::above},
      {"a row not laid out", 0, 0, IssueDropIntent::makeSubtask},
  };
  for (const auto& c : cases) EXPECT_EQ(issueDropIntentAt(c.y, c.height), c.intent) << c.label;
}

// Content starts at 16 + 16 * depth, and the guide of level n sits at 16 * n + 8. Depth 3 gives
// guides at 24, 40 and 56, with content at 64, 8 past the last one.
TEST(IndentGuidelinesPainterTest, DrawsOneGuidePerAncestorLevelInTheMiddleOfItsStepBeforeTheContent) {
  const struct {
    int depth;
    std::vector<double> guides;
    int content;
  } cases[] = {
      {0, {}, 16},  // a top-level card draws none
      {1, {24}, 32},
      {3, {24, 40, 56}, 64},
  };
  const Color outline = lightTheme().colorScheme.outline;
  for (const auto& c : cases) {
    const IndentGuidelinesPainter painter(c.depth, outline);
    EXPECT_EQ(painter.guideXs(), c.guides) << "depth " << c.depth;
    EXPECT_EQ(IndentGuidelinesPainter::contentInset(c.depth), c.content) << "depth " << c.depth;
  }
  EXPECT_EQ(IndentGuidelinesPainter::colorFor(lightTheme()), withAlpha(outline, 50));
  ThemeData bare = lightTheme();
  // A colour of 0 counts as no outline, and onSurface takes its place with the same alpha.
  bare.colorScheme.outline = Color{0};
  EXPECT_EQ(IndentGuidelinesPainter::colorFor(bare), withAlpha(bare.colorScheme.onSurface, 50))
      << "a scheme without an outline colour";
}

TEST(AssigneeAvatarsTest, ShowsThreeAvatarsAndAnOverflowAndNamesEveryone) {
  const AssigneeList four = {user("Ada", "Lovelace", "a@x.io", "1"), user(std::nullopt, std::nullopt, "b@x.io", "2"),
                             user(std::nullopt, std::nullopt, std::nullopt, "3"), user("Cy", std::nullopt, {}, "4")};
  // A circle is 24 wide, and each further one adds 0.55 * 24 = 13.2. Four users need three avatars
  // and an overflow circle: 3 * 13.2 + 24 = 63.6. An empty list still takes one circle's width.
  EXPECT_DOUBLE_EQ(avatarStackWidth(four.size(), 12), 3 * 0.55 * 24 + 24);
  EXPECT_DOUBLE_EQ(avatarStackWidth(1, 12), 24);
  EXPECT_DOUBLE_EQ(avatarStackWidth(3, 12), 2 * 0.55 * 24 + 24);
  EXPECT_DOUBLE_EQ(avatarStackWidth(0, 12), 24);
  // The tooltip falls back from name to email to unknown for each user; the inline text names the
  // first and counts the rest, 4 - 1 = 3.
  EXPECT_EQ(assigneeTooltip(four), "Ada Lovelace, b@x.io, unknown, Cy");
  EXPECT_EQ(assigneeInlineText(four), "Ada Lovelace +3");
  EXPECT_EQ(assigneeInlineText({four[0]}), "Ada Lovelace");
  EXPECT_EQ(assigneeInlineText({}), "Unassigned");
}

// A dependency without a name reads as "task". The count leaves out the one already named, so two
// give +1.
TEST(DependencyChipTest, LabelsTheFirstDependencyAndCountsTheRest) {
  const auto unnamed = issue({{"id", "d1"}});
  const auto named = issue({{"id", "d2"}, {"name", "Pour slab"}});
  EXPECT_EQ(dependencyChipLabel({unnamed}), "Depends on task");
  EXPECT_EQ(dependencyChipLabel({named, unnamed}), "Depends on Pour slab +1");
  EXPECT_EQ(dependencyChipLabel({}), "");
  EXPECT_EQ(dependencyListHeading(1), "Depends on 1 task");
  EXPECT_EQ(dependencyListHeading(2), "Depends on 2 tasks");
}

// The pair holds the total first, then the done count, so {5, 2} reads 2/5. A total of 0 cannot be
// divided by and gives 0.
TEST(ProgressChipTest, ReadsDoneOfTotalOrADashWithAnEmptyRing) {
  EXPECT_EQ(progressChipText({5, 2}), "2/5");
  EXPECT_DOUBLE_EQ(progressChipFraction({5, 2}), 0.4);
  EXPECT_EQ(progressChipText({0, 0}), "—");
  EXPECT_DOUBLE_EQ(progressChipFraction({0, 0}), 0);
}

// The panel keeps 4 px from the anchor and 8 px from the window's edge. An anchor ending at 708
// leaves 800 - 8 - 712 = 80 below, which is enough; one ending at 740 leaves 48, so the panel goes
// above, cut to 300 - 4 - 8 = 288 if needed.
TEST(CadixPopoverPlacementTest, PlacesThePanelByTheRoomAroundTheAnchor) {
  const struct {
    const char* label;
    CadixPopoverRect anchor;
    double width, maxHeight, overlayWidth, overlayHeight;
    // Holds left, top, height limit and whether the panel is above. 900 + 320 would pass the
    // window's 1000, so left becomes 980 - 320 = 660.
    CadixPopoverPlacement placed;
  } cases[] = {
      {"left-aligned below", {100, 100, 80, 30}, 320, 380, 1000, 800, {100, 134, 380, false}},
      {"at the right edge: right-aligned with the anchor",
       {900, 100, 80, 30},
       320,
       380,
       1000,
       800,
       {660, 134, 380, false}},
      {"an anchor wider than the window: 8 px inside", {-40, 100, 1100, 30}, 320, 380, 1000, 800, {8, 134, 380, false}},
      {"60 px above the bottom with room above: above, cut to it",
       {100, 300, 80, 440},
       320,
       380,
       1000,
       800,
       {100, 8, 288, true}},
      {"bottom 60 px above the window's bottom: above", {100, 710, 80, 30}, 320, 380, 1000, 800, {100, 326, 380, true}},
      {"80 px below is enough even with more above", {100, 678, 80, 30}, 320, 380, 1000, 800, {100, 712, 80, false}},
      {"maxHeight cut to the room below", {100, 100, 80, 20}, 240, 420, 1000, 400, {100, 124, 268, false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(placeCadixPopover(c.anchor, c.width, c.maxHeight, c.overlayWidth, c.overlayHeight), c.placed) << c.label;
  }
}

// The second argument sets the allowed list: four types for EPIC, six for none. The current type
// is appended if the list lacks it, like MILESTONE, and not repeated if present, like STORY.
TEST(IssuePickerRulesTest, OffersTheAllowedTypesThenTheCurrentOne) {
  using T = LineItemType;
  EXPECT_EQ(typePickerOptions(T::STORY, T::EPIC), (std::vector<LineItemType>{T::STORY, T::FEATURE, T::TASK, T::BUG}));
  EXPECT_EQ(typePickerOptions(T::MILESTONE, std::nullopt),
            (std::vector<LineItemType>{T::SPRINT, T::EPIC, T::FEATURE, T::STORY, T::TASK, T::BUG, T::MILESTONE}));
}

TEST(IssuePickerRulesTest, ListsTheNineStatusesInOrder) {
  std::vector<std::string> labels;
  // Comparing labels instead of enum values also catches a listed status that the badge would call
  // Unknown.
  for (const ProcessingStatus status : statusPickerOrder()) labels.push_back(StatusBadge::labelFor(status));
  EXPECT_EQ(labels, (std::vector<std::string>{"Backlog", "Not Started", "Today", "In Progress", "Under Review", "Done",
                                              "Cancelled", "Rejected", "Archived"}));
}

// presetOf makes the split: medium maps to MEDIUM and leaves the input empty, while P0 matches
// nothing and is put in unchanged.
TEST(IssuePickerRulesTest, TheCustomInputStartsWithACustomPriorityOnly) {
  EXPECT_EQ(priorityCustomText("P0"), "P0");
  EXPECT_EQ(priorityCustomText("medium"), "");
  EXPECT_EQ(priorityCustomText(std::nullopt), "");
  EXPECT_EQ(PriorityBadge::presetOf("medium"), "MEDIUM");
  EXPECT_EQ(PriorityBadge::presetOf("P0"), std::nullopt);
}

// Duplicates in the initial list are dropped in favour of the first. Toggling removes a present
// user and appends an absent one, so a comes back last, not in its old place.
TEST(IssuePickerRulesTest, TheUserSelectionKeepsFirstPlacesAndAddsAtTheEnd) {
  const auto a = user("A", {}, {}, "a");
  const auto b = user("B", {}, {}, "b");
  const auto c = user("C", {}, {}, "c");
  UserSelection selection({a, b, a});
  EXPECT_EQ(selection.users(), (UserList{a, b}));
  selection.toggle(c);
  selection.toggle(a);
  EXPECT_EQ(selection.users(), (UserList{b, c}));
  selection.toggle(a);
  EXPECT_EQ(selection.users(), (UserList{b, c, a}));
  selection.clear();
  EXPECT_TRUE(selection.empty());
}

TEST(TimerDisplayRulesTest, ShowsTheSavedTimeUnlessThisIssueRuns) {
  const auto spent = issue({{"id", "a"}, {"timeSpent", 59.6}});
  const auto none = issue({{"id", "b"}});
  const TimerState idle;
  // While a runs, its shown time is 5 + 10.4 = 15.4, rounded to 15, and the issue's own 59.6 is
  // ignored. Saved time is rounded too: 59.6 becomes 60, one minute.
  const TimerState runningA{"a", 5, 10.4};
  EXPECT_EQ(formatDuration(timerShownSeconds(idle, *spent)), "00:01:00");
  EXPECT_EQ(formatDuration(timerShownSeconds(idle, *none)), "00:00:00");
  EXPECT_EQ(timerShownSeconds(runningA, *spent), 15);
  EXPECT_EQ(timerShownSeconds(runningA, *none), 0);
  EXPECT_TRUE(timerRunsFor(runningA, std::string("a")));
  EXPECT_FALSE(timerRunsFor(runningA, std::string("b")));
  EXPECT_EQ(formatDuration(3723), "01:02:03");
  // Hours do not wrap into days and may take three digits: 360000 / 3600 = 100.
  EXPECT_EQ(formatDuration(360000), "100:00:00");
}

}  // namespace
}  // namespace cadix
