/*
 * Shows the issue widgets in real GTK windows, acts on them as a user would, and reads the outcome
 * back from widget names, label texts and callbacks. Each window test builds its widgets as
 * locals, hands them to the fixture's show(), then presses or clicks and pumps the main loop until
 * the effect has arrived. Pickers and editors return a future, which a test completes through a
 * button or a click on the barrier outside the panel. Timer tests write to a fake backend whose
 * stored issues and failures the test controls, and time moves when the test advances the
 * fixture's clock. A last test without a window measures icon names in the icon font.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/services/timer_notifier.h"
#include "hub/widgets/assignee_avatars.h"
#include "hub/widgets/cadix_popover.h"
#include "hub/widgets/date_range_editor.h"
#include "hub/widgets/dependency_chip.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_pickers.h"
#include "hub/widgets/issue_row_views.h"
#include "hub/widgets/issue_tree_views.h"
#include "hub/widgets/issue_type_style.h"
#include "hub/widgets/progress_chip.h"
#include "hub/widgets/quick_add_views.h"
#include "hub/widgets/timer_controls.h"
#include "platform/async/future.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/app_theme_inputs.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/drag_feedback_chip.h"
#include "shared/src/widgets/material_icon.h"
#include "tests/hub/widgets/hub_window_test_fixture.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix {
namespace {

namespace test = tessarel::test;
using tessarel::Brightness;
using tessarel::DateTime;
using tessarel::Json;
using tessarel::LineItem;
using tessarel::LineItemType;
using tessarel::ProcessingStatus;
using tessarel::ThemeStyleProvider;
using tessarel::User;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

// Builds a shared issue from just the fields a test cares about. Leaving fields out is deliberate
// in many tests: an issue with an id and no name is what brings up fallbacks such as "Unnamed
// issue".
std::shared_ptr<LineItem> issueOf(Json json) { return std::make_shared<LineItem>(LineItem::fromJson(json)); }

// Takes the names before the email, while the User constructor takes the email straight after the
// id. The middle three parameters share one type, so a swapped argument would still compile and
// show up only as a wrong label.
std::shared_ptr<User> userOf(std::string id, std::optional<std::string> first, std::optional<std::string> last,
                             std::optional<std::string> email) {
  return std::make_shared<User>(std::move(id), std::move(email), std::move(first), std::move(last));
}

// Real windows under an overlay, as the module shows its views, against the fake backend the timer writes to. The
// server keeps each issue as the writes leave it and answers the whole issue.
class HubWidgetsWindowTest : public cadix::test::HubWindowTest {
 protected:
  // The handlers capture `this` and run later, when a request arrives, so they read `server` and
  // `failWrites` as they are at that moment and not as they were at registration.
  HubWidgetsWindowTest() {
    backend_.onPrefix("PUT", "/go-api/pm/issues/", [this](const FakeRequest& request) {
      // What follows the prefix is the issue id: "/go-api/pm/issues/a" gives "a", the key under
      // which the issue is stored.
      const std::string id = request.path.substr(std::string("/go-api/pm/issues/").size());
      // Checked on each PUT, so a test can let a start succeed and make the following stop fail.
      // Returning here leaves the stored issue untouched.
      if (failWrites) return FakeResponse{.status = 500, .body = R"({"message":"backend down"})"};
      const Json body = Json::parse(request.body);
      // The first write to an id creates an empty entry. Assigning the id turns it into an object
      // before the `set` fields are merged in.
      Json& stored = server[id];
      stored["id"] = id;
      // Fields in `set` overwrite earlier values and fields it does not mention stay. Two writes,
      // one of a status and one of timeSpent, leave an issue with both.
      if (body.contains("set")) stored.update(body["set"]);
      return FakeResponse{.status = 200, .body = stored.dump()};
    });
    // Reads answer with the bare id, whatever earlier writes have stored. A test that wants to
    // know what was saved looks in `server` instead.
    backend_.onPrefix("GET", "/go-api/pm/issues/", [](const FakeRequest& request) {
      // 18 is the length of "/go-api/pm/issues/", so the rest of the path is the id. Changing the
      // prefix means changing this number too.
      return FakeResponse{.status = 200, .body = Json{{"id", request.path.substr(18)}}.dump()};
    });
  }

  // The display check comes first because the theme is applied to a screen. Starting from light
  // gives the theme comparison in the gallery test a known first state.
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    theme(Brightness::light);
  }
  // The style is applied to the whole screen and not to one window, so a test that ends in dark
  // would otherwise pass it on to the next one.
  void TearDown() override { theme(Brightness::light); }

  // Applies the theme and then pumps events, so that widgets already on screen have had their turn
  // to restyle when the caller looks at them.
  static void theme(Brightness brightness) {
    (void)ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, brightness));
    test::pumpEvents();
  }

  // The names under `root` that start with `prefix`, without the rows' own "_label" and "_check" parts.
  std::vector<std::string> rowsUnder(Gtk::Widget& root, const std::string& prefix) {
    std::vector<std::string> rows;
    for (const std::string& name : namesUnder(root, prefix)) {
      // Both suffixes are six characters long, so the size check keeps a name that consists of
      // nothing but the suffix. With the prefix "status_picker_option_", the name
      // "status_picker_option_BACKLOG" is kept and "status_picker_option_BACKLOG_label" is
      // dropped.
      const bool part = name.size() > 6 && (name.ends_with("_label") || name.ends_with("_check"));
      if (!part) rows.push_back(name);
    }
    return rows;
  }
  // The texts of the labels named `name` under `root`, in tree order.
  std::vector<std::string> textsUnder(Gtk::Widget& root, const std::string& name) {
    std::vector<std::string> texts;
    collectTexts(root.gobj(), name, texts);
    return texts;
  }
  // Lists a parent before its children and gives one entry per widget, repeats included. Callers
  // rely on the repeats to count widgets and on the order to check how rows are sorted.
  std::vector<std::string> namesUnder(Gtk::Widget& root, const std::string& prefix) {
    std::vector<std::string> names;
    collect(root.gobj(), prefix, names);
    return names;
  }

  // Issues by id, as successful PUTs have built them up. Reading a missing id with [] adds an
  // empty entry instead of failing, so a wrong id shows up as a null value.
  std::map<std::string, Json> server;
  // Makes PUTs answer 500 while set; GETs are not affected.
  bool failWrites = false;

 private:
  // Walks the tree depth first and appends to the caller's vector, so one vector gathers the whole
  // result. The name must match exactly here, unlike the prefix match in collect().
  static void collectTexts(GtkWidget* widget, const std::string& name, std::vector<std::string>& texts) {
    if (GTK_IS_LABEL(widget) && name == gtk_widget_get_name(widget))
      texts.emplace_back(gtk_label_get_text(GTK_LABEL(widget)));
    if (GTK_IS_CONTAINER(widget)) {
      // The returned list belongs to the caller and the widgets in it do not, so g_list_free
      // releases the list cells alone. GTK leaves a container's internal children out of this
      // list, so their names are not found.
      GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
      for (GList* at = children; at; at = at->next) collectTexts(GTK_WIDGET(at->data), name, texts);
      g_list_free(children);
    }
  }
  static void collect(GtkWidget* widget, const std::string& prefix, std::vector<std::string>& names) {
    // GTK answers with the type's name, such as "GtkBox", for a widget that was never given one,
    // so the pointer is not null. Tests search for prefixes that no type name starts with.
    const std::string name = gtk_widget_get_name(widget);
    // A search backwards from position 0 can match only at the very start, which makes this a
    // starts-with test.
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
    if (GTK_IS_CONTAINER(widget)) {
      GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
      for (GList* at = children; at; at = at->next) collect(GTK_WIDGET(at->data), prefix, names);
      g_list_free(children);
    }
  }
};

// Every view once, as the gallery of the screenshots.
struct Gallery {
  // Fills the column row by row. The order of the widgets matters, because the gallery test
  // compares label texts in tree order and takes the last status as a special case.
  Gallery(tessarel::platform::ProviderContainer& container, std::shared_ptr<LineItem> timed) {
    column.set_name("hub_widgets_gallery");
    column.set_spacing(12);
    column.set_margin_start(24);
    column.set_margin_top(16);
    // Adds a managed line to the column and hands back a plain pointer. The column owns the line,
    // so the pointer is good for as long as the column lives.
    const auto row = [this] {
      auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
      column.pack_start(*line, Gtk::PACK_SHRINK);
      return line;
    };
    Gtk::Box* types = row();
    for (LineItemType type : {LineItemType::EPIC, LineItemType::SPRINT, LineItemType::STORY, LineItemType::BUG,
                              LineItemType::FEATURE, LineItemType::TASK, LineItemType::SITESERVICE}) {
      types->pack_start(*Gtk::make_managed<TypeBadge>(type), Gtk::PACK_SHRINK);
      types->pack_start(*Gtk::make_managed<TypeIconTile>(type, [] {}), Gtk::PACK_SHRINK);
    }
    Gtk::Box* priorities = row();
    // The values differ in case on purpose: "high" and "MEDIUM" are expected as "High" and
    // "Medium". "P0" matches no known priority and keeps its own text, and the empty string reads
    // "No priority".
    for (std::optional<std::string> priority :
         std::vector<std::optional<std::string>>{"high", "MEDIUM", "low", "P0", ""}) {
      priorities->pack_start(*Gtk::make_managed<PriorityBadge>(priority, 11), Gtk::PACK_SHRINK);
    }
    Gtk::Box* statuses = row();
    for (ProcessingStatus status :
         {ProcessingStatus::notStarted, ProcessingStatus::inProgress, ProcessingStatus::underReview,
          ProcessingStatus::succeeded, ProcessingStatus::errored, ProcessingStatus::expired}) {
      statuses->pack_start(*Gtk::make_managed<StatusBadge>(status), Gtk::PACK_SHRINK);
      // The pill's colour is worked out here, once, from the theme in force while the gallery is
      // being built.
      statuses->pack_start(
          *Gtk::make_managed<StatusPill>(status, StatusPill::colorFor(ThemeStyleProvider::currentTheme(), status)),
          Gtk::PACK_SHRINK);
    }
    Gtk::Box* card = row();
    card->pack_start(*Gtk::make_managed<IssueNameBlock>(*issueOf({{"id", "n1"}, {"description", "Check the gutters"}})),
                     Gtk::PACK_SHRINK);
    card->pack_start(*Gtk::make_managed<IssueNameBlock>(*issueOf({{"id", "n2"}})), Gtk::PACK_SHRINK);
    // The temporary user is released at the end of this statement, so the raw pointer is good only
    // while the avatar is being constructed.
    card->pack_start(*Gtk::make_managed<CreatedByAvatar>(userOf("c", "Ada", "Lovelace", {}).get()), Gtk::PACK_SHRINK);
    card->pack_start(*Gtk::make_managed<UpdatedAtLabel>(DateTime::utc(2024, 3, 3, 14, 5)), Gtk::PACK_SHRINK);
    // The first number is the total and the second the part that is done: {5, 2} is expected as
    // "2/5". A total of zero shows a dash instead of "0/0".
    card->pack_start(*Gtk::make_managed<ProgressChip>(IssueRollup{5, 2}), Gtk::PACK_SHRINK);
    card->pack_start(*Gtk::make_managed<ProgressChip>(IssueRollup{0, 0}), Gtk::PACK_SHRINK);
    Gtk::Box* people = row();
    // Covers the three ways to name a person: by full name, by email when there is no name, and
    // with neither. The single-person and empty lists below cover the other shapes of the stack.
    const AssigneeList four = {userOf("1", "Ada", "Lovelace", {}), userOf("2", {}, {}, "bo@x.io"),
                               userOf("3", {}, {}, {}), userOf("4", "Cy", "Young", {})};
    people->pack_start(*Gtk::make_managed<AssigneeAvatarStack>(four, 12), Gtk::PACK_SHRINK);
    people->pack_start(*Gtk::make_managed<AssigneeAvatarStack>(AssigneeList{four[0]}, 12), Gtk::PACK_SHRINK);
    people->pack_start(*Gtk::make_managed<AssigneeAvatarStack>(AssigneeList{}, 12), Gtk::PACK_SHRINK);
    people->pack_start(*Gtk::make_managed<AssigneeInline>(four, 10), Gtk::PACK_SHRINK);
    people->pack_start(*Gtk::make_managed<AssigneeInline>(AssigneeList{}, 10), Gtk::PACK_SHRINK);
    // The second issue has no name. The label names the first dependency and counts the rest,
    // hence "Depends on Pour slab +1".
    people->pack_start(*Gtk::make_managed<DependencyChip>(
                           DependencyList{issueOf({{"id", "d1"}, {"name", "Pour slab"}}), issueOf({{"id", "d2"}})},
                           [](std::string) {}),
                       Gtk::PACK_SHRINK);
    Gtk::Box* tree = row();
    for (const auto& [id, shownFully] : {std::pair{"h1", true}, std::pair{"h2", false}}) {
      auto* handle = Gtk::make_managed<tessarel::DragHandle>();
      handle->bind(issueDragHandleInputs(issueOf({{"id", id}}), shownFully));
      tree->pack_start(*handle, Gtk::PACK_SHRINK);
    }
    // The feedback widget arrives in a unique_ptr. Releasing it into Gtk::manage passes ownership
    // to the row, so that it is deleted with its parent and not twice.
    tree->pack_start(*Gtk::manage(issueDragFeedback(*issueOf({{"id", "f"}, {"lineItemType", "BUG"}})).release()),
                     Gtk::PACK_SHRINK);
    auto* badge = Gtk::make_managed<tessarel::DropBadge>();
    badge->bind(issueDropBadgeLook(tessarel::ThemeStyleProvider::currentTheme()));
    tree->pack_start(*badge, Gtk::PACK_SHRINK);
    auto* lined = Gtk::make_managed<Gtk::Overlay>();
    auto* lineRow = Gtk::make_managed<Gtk::Label>("A row between two insertion lines");
    lineRow->set_size_request(260, 40);
    lined->add(*lineRow);
    for (bool top : {true, false}) {
      auto* line = Gtk::make_managed<tessarel::InsertionLine>();
      line->bind(top ? tessarel::InsertionLineAlignment::top : tessarel::InsertionLineAlignment::bottom,
                 kIssueDragHandleWidth, tessarel::ThemeStyleProvider::currentTheme().colorScheme.primary);
      lined->add_overlay(*line);
      // Lets pointer events through to the row beneath the line. It has to follow add_overlay,
      // since the setting belongs to the overlay's child and does not exist before the line is
      // one.
      lined->set_overlay_pass_through(*line, true);
    }
    tree->pack_start(*lined, Gtk::PACK_SHRINK);
    tree->pack_start(*Gtk::make_managed<ResizablePaneDivider>([](double) {}), Gtk::PACK_SHRINK);
    column.pack_start(*Gtk::make_managed<ExpandCollapseBar>([] {}, [] {}), Gtk::PACK_SHRINK);
    Gtk::Box* dates = row();
    // The date chips in the gallery are there to be looked at, so they get no change callback.
    dates->pack_start(*Gtk::make_managed<DateRangeChip>(std::nullopt, std::nullopt, nullptr), Gtk::PACK_SHRINK);
    dates->pack_start(
        *Gtk::make_managed<DateRangeChip>(DateTime::local(2025, 1, 5), DateTime::local(2025, 1, 12), nullptr),
        Gtk::PACK_SHRINK);
    // Start has a date and a second callback, Due has neither. The test expects a clear button on
    // Start and none on Due.
    dates->pack_start(*Gtk::make_managed<QuickDateChip>(
                          "Start", DateTime::local(2025, 1, 5), true, [] {}, [] {}),
                      Gtk::PACK_SHRINK);
    dates->pack_start(*Gtk::make_managed<QuickDateChip>("Due", std::nullopt, true, [] {}), Gtk::PACK_SHRINK);
    dates->pack_start(
        *Gtk::make_managed<QuickAddTypeMenu>(std::vector<LineItemType>{LineItemType::TASK, LineItemType::BUG},
                                             LineItemType::TASK, true, [](LineItemType) {}),
        Gtk::PACK_SHRINK);
    // Both variants of the controls and the display are bound to the same issue, so their names
    // end in the same id, t1, and the two variants share the name of the toggle.
    dates->pack_start(*Gtk::make_managed<TimerControls>(container, timed, false), Gtk::PACK_SHRINK);
    dates->pack_start(*Gtk::make_managed<TimerControls>(container, timed, true), Gtk::PACK_SHRINK);
    dates->pack_start(*Gtk::make_managed<TimerDisplay>(container, timed), Gtk::PACK_SHRINK);
    column.pack_start(*FilteredEmptyState::filteredEmpty().release(), Gtk::PACK_SHRINK);
  }

  // Held by value, so the gallery must live for as long as it is shown. The managed rows and the
  // widgets in them go when the column goes.
  Gtk::Box column{Gtk::ORIENTATION_VERTICAL};
};

// Checks texts, tooltips and sizes in the light theme first, since the screenshot and the recorded
// fill must both be taken before the switch to dark.
TEST_F(HubWidgetsWindowTest, TheGalleryShowsEveryViewByNameInBothThemes) {
  // 3723 seconds are 1 × 3600 + 2 × 60 + 3, which the timer display must show as 01:02:03.
  const auto timed = issueOf({{"id", "t1"}, {"timeSpent", 3723.0}});
  Gallery gallery(container_, timed);
  show(gallery.column);
  EXPECT_EQ(textsUnder(gallery.column, "type_badge_label"),
            (std::vector<std::string>{"EPIC", "SPRINT", "STORY", "BUG", "FEATURE", "TASK", "SITE SERVICE"}));
  EXPECT_EQ(textsUnder(gallery.column, "priority_badge_label"),
            (std::vector<std::string>{"High", "Medium", "Low", "P0", "No priority"}));
  EXPECT_EQ(textsUnder(gallery.column, "status_badge_label").back(), "Unknown");
  EXPECT_EQ(textsUnder(gallery.column, "status_pill_label").back(), "Not started");
  EXPECT_EQ(textsUnder(gallery.column, "issue_name_block_name"),
            (std::vector<std::string>{"Unnamed issue", "Unnamed issue"}));
  EXPECT_EQ(textsUnder(gallery.column, "issue_name_block_description"), std::vector<std::string>{"Check the gutters"});
  EXPECT_EQ(find("created_by_avatar")->get_tooltip_text(), "Created by Ada Lovelace");
  EXPECT_EQ(textsUnder(gallery.column, "progress_chip_text"), (std::vector<std::string>{"2/5", "—"}));
  EXPECT_EQ(text("timer_display_t1"), "01:02:03");
  EXPECT_EQ(text("filtered_empty_text"), "No issues match the current filters.");
  EXPECT_EQ(text("drop_badge_text"), "Make subtask");
  // An assertion and not an expectation, because the next line dereferences the button and would
  // crash if it were missing.
  ASSERT_NE(find("expand_all"), nullptr);
  EXPECT_EQ(find<Gtk::Button>("expand_all")->get_label(), "Expand all");
  EXPECT_EQ(find<Gtk::Button>("collapse_all")->get_label(), "Collapse all");
  // The handle shows its own tooltip after 400 ms (the line-item list's tests time it); its name is the same text.
  EXPECT_EQ(find("drag_handle")->get_accessible()->get_name(), "Drag to edges to reorder, or center to make a subtask");
  EXPECT_EQ(find("drag_handle")->get_allocated_width(), 22);
  EXPECT_EQ(text("drag_feedback_chip_text"), "Unnamed");
  EXPECT_EQ(find("resizable_pane_divider")->get_allocated_width(), 14);
  EXPECT_EQ(find("resizable_pane_divider")->get_accessible()->get_name(), "Resize task details panel");
  EXPECT_EQ(find("quick_add_subtask_type_menu")->get_tooltip_text(), "Type");
  EXPECT_EQ(find<Gtk::Button>("timer_toggle_t1")->get_tooltip_text(), "Start timer");
  EXPECT_EQ(find<Gtk::Button>("timer_reset_t1")->get_tooltip_text(), "Reset timer");
  EXPECT_EQ(text("date_range_chip_label"), "Set dates");
  EXPECT_EQ(text("quick_date_chip_due_label"), "Due");
  EXPECT_NE(find("quick_date_chip_start_clear"), nullptr);
  EXPECT_EQ(find("quick_date_chip_due_clear"), nullptr);
  // Four assignees: the first is named and the other three are counted.
  EXPECT_EQ(text("assignee_inline_text"), "Ada Lovelace +3");
  EXPECT_EQ(text("dependency_chip_label"), "Depends on Pour slab +1");
  EXPECT_TRUE(test::saveScreenshot(window_, "hub_widgets_gallery_light"));

  auto* badge = find<tessarel::DecoratedBox>("status_badge");
  ASSERT_NE(badge, nullptr);
  // Copied by value, because the same badge is read again after the theme change and there would
  // otherwise be nothing to compare with.
  const tessarel::Color lightFill = badge->decoration().color;
  theme(Brightness::dark);
  EXPECT_NE(badge->decoration().color, lightFill) << "the theme is followed while shown";
  EXPECT_TRUE(test::saveScreenshot(window_, "hub_widgets_gallery_dark"));
}

// Compares a stack of four, one of a single person and an empty one, all built with size 20, which
// comes out as circles 40 wide.
TEST_F(HubWidgetsWindowTest, TheAvatarStackIsAsWideAsItsStepsAndNamesEveryAssignee) {
  const AssigneeList four = {userOf("1", "Ada", "Lovelace", {}), userOf("2", {}, {}, "bo@x.io"),
                             userOf("3", {}, {}, {}), userOf("4", "Cy", "Young", {})};
  Gtk::Box row(Gtk::ORIENTATION_HORIZONTAL, 8);
  AssigneeAvatarStack stack(four, 20);
  AssigneeAvatarStack one(AssigneeList{four[0]}, 20);
  AssigneeAvatarStack nobody(AssigneeList{}, 20);
  row.pack_start(stack, Gtk::PACK_SHRINK);
  row.pack_start(one, Gtk::PACK_SHRINK);
  row.pack_start(nobody, Gtk::PACK_SHRINK);
  show(row);
  // Each circle starts 0.55 of a width after the one before, so 22 further on. Four circles make
  // three steps: 3 × 22 + 40 = 106. A single circle has no step and stays at 40.
  EXPECT_EQ(stack.get_allocated_width(), 106);  // 3 × 0.55 × 40 + 40
  EXPECT_EQ(one.get_allocated_width(), 40);
  const std::vector<std::string> parts = namesUnder(stack, "assignee_avatar");
  // The prefix search may also return longer names, so only exact matches are counted. Four people
  // fill four places: three avatars and one circle for the overflow.
  EXPECT_EQ(std::count(parts.begin(), parts.end(), "assignee_avatar"), 3);
  EXPECT_EQ(namesUnder(stack, "assignee_overflow").size(), 1u);
  // The tooltip lists everybody, including those behind the overflow circle, with the email or
  // "unknown" standing in for a missing name.
  EXPECT_EQ(stack.get_tooltip_text(), "Ada Lovelace, bo@x.io, unknown, Cy Young");
  EXPECT_EQ(namesUnder(one, "assignee_overflow").size(), 0u);
  EXPECT_EQ(namesUnder(nobody, "assignee_unassigned").size(), 1u);
}

// Goes through both ways of leaving the list: tapping a row, which hands over that issue's id, and
// clicking outside, which closes the list.
TEST_F(HubWidgetsWindowTest, TheDependencyChipOpensItsListAndARowTapGivesItsId) {
  std::vector<std::string> opened;
  Gtk::Box row;
  DependencyChip chip({issueOf({{"id", "d1"}}), issueOf({{"id", "d2"}, {"name", "Frame"}, {"status", "SUCCEEDED"}})},
                      [&opened](std::string id) { opened.push_back(id); });
  DependencyChip single({issueOf({{"id", "d3"}})}, [](std::string) {});
  row.pack_start(chip, Gtk::PACK_SHRINK);
  row.pack_start(single, Gtk::PACK_SHRINK);
  show(row);
  // Both chips carry a label of this name; the "+1" shows that the text read is that of the first
  // chip, which has two dependencies. Its first issue has no name and becomes "task".
  EXPECT_EQ(text("dependency_chip_label"), "Depends on task +1");
  chip.open();
  test::pumpEvents();
  EXPECT_EQ(text("dependency_list_heading"), "Depends on 2 tasks");
  EXPECT_EQ(text("dependency_row_title"), "Unnamed task");
  ASSERT_TRUE(press("dependency_row_d2"));
  // The id arrives through the main loop and not inside press(), so the test waits for it. By then
  // the list must already be gone.
  test::runLoopUntil([&opened] { return !opened.empty(); });
  EXPECT_EQ(opened, std::vector<std::string>{"d2"});
  EXPECT_EQ(find("dependency_list"), nullptr);

  single.open();
  test::pumpEvents();
  EXPECT_EQ(text("dependency_list_heading"), "Depends on 1 task");
  auto* barrier = find("overlay_dialog_barrier");
  ASSERT_NE(barrier, nullptr);
  test::clickAt(*barrier);
  test::runLoopUntil([this] { return find("dependency_list") == nullptr; });
  EXPECT_EQ(opened.size(), 1u) << "a dismissal opens nothing";
}

// Checks placement by comparing margins and alignment: beside a visible anchor, and in the middle
// when the anchor has no place on screen.
TEST_F(HubWidgetsWindowTest, ThePopoverSitsByItsAnchorAndOpensCentredWithoutOne) {
  Gtk::Box row;
  Gtk::Button right("Right");
  right.set_size_request(80, 30);
  right.set_margin_end(20);
  row.pack_end(right, Gtk::PACK_SHRINK);
  show(row, 1000, 700);
  // The content never calls `complete`, so clicking the barrier is what ends these popovers, and
  // their futures then hold no value.
  auto content = [](tessarel::OverlayDialogComplete<int> complete) {
    auto label = std::make_unique<Gtk::Label>("content");
    (void)complete;
    return label;
  };
  auto shown = showPopover<int>(right, content, 320);
  test::pumpEvents();
  auto* panel = find<Gtk::Widget>("cadix_popover");
  ASSERT_NE(panel, nullptr);
  // The anchor ends 20 short of the window's right edge, at 980. A popover 320 wide that ends at
  // the same place starts at 660.
  EXPECT_EQ(panel->get_margin_start(), 1000 - 20 - 320) << "right-aligned with the anchor";
  EXPECT_EQ(panel->get_halign(), Gtk::ALIGN_START);
  test::clickAt(*find("overlay_dialog_barrier"));
  EXPECT_EQ(test::runUntilComplete(std::move(shown)), std::nullopt);

  Gtk::Button hidden("Never shown");
  // The button is part of the window but hidden, so there is no position to align a popover with.
  overlay_.add_overlay(hidden);
  hidden.hide();
  auto centred = showPopover<int>(hidden, content, 240);
  test::pumpEvents();
  // Looked up again because the earlier pointer belongs to the first popover, which has been
  // closed.
  panel = find<Gtk::Widget>("cadix_popover");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->get_halign(), Gtk::ALIGN_CENTER);
  test::clickAt(*find("overlay_dialog_barrier"));
  EXPECT_EQ(test::runUntilComplete(std::move(centred)), std::nullopt);
}

// Opens the picker three times: to change the selection, to leave it alone, and with nobody to
// choose from. `gone` is selected but is not among the candidates, which decides what the first
// two must return.
TEST_F(HubWidgetsWindowTest, TheUserPickerTogglesClearsAndReturnsTheSelectionInOrder) {
  Gtk::Button anchor("Assign");
  Gtk::Box row;
  row.pack_start(anchor, Gtk::PACK_SHRINK);
  show(row);
  const auto ada = userOf("a", "Ada", "Lovelace", "ada@x.io");
  const auto bo = userOf("b", {}, {}, "bo@x.io");
  const auto gone = userOf("z", "Zed", {}, {});
  auto picked = showUserPicker(anchor, container_, {gone, ada}, UserList{ada, bo});
  test::pumpEvents();
  EXPECT_EQ(text("picker_header"), "Assign to");
  EXPECT_TRUE(find<Gtk::Widget>("user_picker_clear")->get_visible());
  // Clear drops the whole selection, `gone` included, although no row is there to untick that
  // user.
  ASSERT_TRUE(press("user_picker_clear"));
  test::pumpEvents();
  EXPECT_FALSE(find<Gtk::Widget>("user_picker_clear")->get_visible());
  EXPECT_NE(find("user_picker"), nullptr) << "Clear keeps the picker open";
  ASSERT_TRUE(press("user_picker_row_b"));
  // The Clear button returns once something is selected, so waiting for it makes sure the first
  // row has been taken before the second is pressed.
  test::runLoopUntil([this] { return find<Gtk::Widget>("user_picker_clear")->get_visible(); });
  ASSERT_TRUE(press("user_picker_row_a"));
  test::pumpEvents();
  ASSERT_TRUE(press("user_picker_done"));
  const std::optional<PickedUsers> result = test::runUntilComplete(std::move(picked));
  ASSERT_TRUE(result);
  // The order is that of the presses, b and then a, and not that of the candidate list.
  EXPECT_EQ(result->users, (UserList{bo, ada}));

  auto unchanged = showUserPicker(anchor, container_, {gone, ada}, UserList{ada, bo});
  test::pumpEvents();
  ASSERT_TRUE(press("user_picker_done"));
  const std::optional<PickedUsers> same = test::runUntilComplete(std::move(unchanged));
  ASSERT_TRUE(same);
  EXPECT_EQ(same->users, (UserList{gone, ada})) << "selected users outside the candidates stay";

  // A candidate list that is given but empty shows the hint about inviting users. Leaving the
  // argument out, as the next test does, makes the picker load the company's users.
  auto empty = showUserPicker(anchor, container_, {}, UserList{});
  test::pumpEvents();
  EXPECT_EQ(text("user_picker_empty"), "No users in your company yet. Invite users from Settings → Users.");
  EXPECT_FALSE(find<Gtk::Widget>("user_picker_clear")->get_visible());
  ASSERT_TRUE(press("user_picker_cancel"));
  // Cancel completes without a value, which a caller can tell apart from Done with an empty
  // selection.
  EXPECT_EQ(test::runUntilComplete(std::move(empty)), std::nullopt);
}

TEST_F(HubWidgetsWindowTest, TheUserPickerShowsAFailedCompanyListAndDoneStillWorks) {
  // Registered before the picker opens, because opening it without candidates is what sends the
  // request.
  backend_.onPrefix("GET", "/go-api/", [](const FakeRequest&) {
    return FakeResponse{.status = 500, .body = R"({"message":"listing down"})"};
  });
  Gtk::Button anchor("Assign");
  Gtk::Box row;
  row.pack_start(anchor, Gtk::PACK_SHRINK);
  show(row);
  const auto ada = userOf("a", "Ada", {}, {});
  auto picked = showUserPicker(anchor, container_, {ada});
  test::runLoopUntil([this] { return find("user_picker_error") != nullptr; });
  // Only the start of the message is compared, since the rest comes from the error itself.
  EXPECT_EQ(text("user_picker_error").rfind("Failed to load users: ", 0), 0u) << text("user_picker_error");
  ASSERT_TRUE(press("user_picker_done"));
  const std::optional<PickedUsers> result = test::runUntilComplete(std::move(picked));
  ASSERT_TRUE(result);
  // The list never loaded, yet Done gives back the selection that was passed in, so a failed
  // request does not cost the user's assignees.
  EXPECT_EQ(result->users, UserList{ada});
}

TEST_F(HubWidgetsWindowTest, TheStatusPickerListsNineStatusesAndMarksTheCurrentOne) {
  Gtk::Button anchor("Status");
  Gtk::Box row;
  row.pack_start(anchor, Gtk::PACK_SHRINK);
  show(row);
  auto picked = showStatusPicker(anchor, ProcessingStatus::underReview);
  test::pumpEvents();
  EXPECT_EQ(text("picker_header"), "Set Status");
  // Compares the whole list, so a missing, added or moved status fails the test. rowsUnder() keeps
  // the label and check parts of each row from being counted as rows.
  EXPECT_EQ(
      rowsUnder(*find("status_picker"), "status_picker_option_"),
      (std::vector<std::string>{
          "status_picker_option_BACKLOG", "status_picker_option_NOT_STARTED", "status_picker_option_TODAY_ACTIVE",
          "status_picker_option_IN_PROGRESS", "status_picker_option_UNDER_REVIEW", "status_picker_option_SUCCEEDED",
          "status_picker_option_CANCELLED", "status_picker_option_REJECTED", "status_picker_option_ARCHIVED"}));
  EXPECT_EQ(text("status_picker_option_UNDER_REVIEW_label"), "Under Review");
  // The check mark exists on the current status and is absent, not merely hidden, on another.
  EXPECT_NE(find("status_picker_option_UNDER_REVIEW_check"), nullptr);
  EXPECT_EQ(find("status_picker_option_BACKLOG_check"), nullptr);
  ASSERT_TRUE(press("status_picker_option_SUCCEEDED"));
  EXPECT_EQ(test::runUntilComplete(std::move(picked)), ProcessingStatus::succeeded);
}

// Runs the picker with a custom priority, with a preset in lower case and with none, since these
// three decide which marks and buttons appear.
TEST_F(HubWidgetsWindowTest, ThePriorityPickerKeepsACustomPriorityAndTrimsWhatIsTyped) {
  Gtk::Button anchor("Priority");
  Gtk::Box row;
  row.pack_start(anchor, Gtk::PACK_SHRINK);
  show(row);
  auto custom = showPriorityPicker(anchor, std::string("P0"));
  test::pumpEvents();
  EXPECT_EQ(text("picker_header"), "Set Priority");
  // "P0" equals none of the presets, so no row may be marked, while the clear button is offered
  // because a priority is set.
  for (const char* preset : {"LOW", "MEDIUM", "HIGH"}) {
    EXPECT_EQ(find(std::string("priority_picker_option_") + preset + "_check"), nullptr) << preset;
  }
  EXPECT_NE(find("priority_picker_clear"), nullptr);
  ASSERT_TRUE(press("priority_picker_custom"));
  // Waiting for the entry to be mapped as well as found makes sure its page is really showing
  // before the test types into it.
  test::runLoopUntil([this] { return find("priority_picker_input") && find("priority_picker_input")->get_mapped(); });
  auto* input = find<Gtk::Entry>("priority_picker_input");
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->get_text(), "P0");
  input->set_text("  Critical  ");
  // Activating the entry is what pressing Enter does. The spaces around the text are removed, so "
  // Critical  " comes back as "Critical".
  input->activate();
  const std::optional<PriorityPickerResult> typed = test::runUntilComplete(std::move(custom));
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->priority, "Critical");

  // The current value is matched without regard to case, so "medium" marks the MEDIUM row.
  // Choosing that row returns the preset's own spelling in capitals.
  auto medium = showPriorityPicker(anchor, std::string("medium"));
  test::pumpEvents();
  EXPECT_NE(find("priority_picker_option_MEDIUM_check"), nullptr);
  ASSERT_TRUE(press("priority_picker_option_MEDIUM"));
  const std::optional<PriorityPickerResult> preset = test::runUntilComplete(std::move(medium));
  ASSERT_TRUE(preset);
  EXPECT_EQ(preset->priority, "MEDIUM");

  auto none = showPriorityPicker(anchor, std::nullopt);
  test::pumpEvents();
  EXPECT_EQ(find("priority_picker_clear"), nullptr);
  ASSERT_TRUE(press("priority_picker_custom"));
  test::runLoopUntil([this] { return find("priority_picker_save") && find("priority_picker_save")->get_mapped(); });
  // With no priority to start from the entry is empty, so there is nothing to save yet. Back then
  // returns to the presets within the same picker, and the same future still delivers the choice.
  EXPECT_FALSE(find("priority_picker_save")->get_sensitive()) << "Save waits for a text";
  ASSERT_TRUE(press("priority_picker_back"));
  test::runLoopUntil([this] { return find("priority_picker_option_LOW") != nullptr; });
  ASSERT_TRUE(press("priority_picker_option_LOW"));
  const std::optional<PriorityPickerResult> low = test::runUntilComplete(std::move(none));
  ASSERT_TRUE(low);
  EXPECT_EQ(low->priority, "LOW");
}

TEST_F(HubWidgetsWindowTest, TheTypePickerOffersTheChildTypesByTheirKeys) {
  Gtk::Button anchor("Type");
  Gtk::Box row;
  row.pack_start(anchor, Gtk::PACK_SHRINK);
  show(row);
  // The issue is a story under an epic. The parent decides which types are offered, and the
  // issue's own type decides which row is marked.
  auto picked = showTypePicker(anchor, LineItemType::STORY, LineItemType::EPIC);
  test::pumpEvents();
  EXPECT_EQ(text("picker_header"), "Change Type");
  EXPECT_EQ(rowsUnder(*find("type_options"), "type_picker_option_"),
            (std::vector<std::string>{"type_picker_option_STORY", "type_picker_option_FEATURE",
                                      "type_picker_option_TASK", "type_picker_option_BUG"}));
  EXPECT_EQ(text("type_picker_option_STORY_label"), "Story");
  EXPECT_NE(find("type_picker_option_STORY_check"), nullptr);
  ASSERT_TRUE(press("type_picker_option_BUG"));
  EXPECT_EQ(test::runUntilComplete(std::move(picked)), LineItemType::BUG);
}

// Clicks the widgets that must not react first, while nothing else is open, and the working menu
// last, so a type list found early can only come from the wrong widget.
TEST_F(HubWidgetsWindowTest, TheTypeMenuStaysShutWithOneTypeAndDisabledChipsDoNotReact) {
  std::vector<LineItemType> chosen;
  int picks = 0;
  int clears = 0;
  Gtk::Box row(Gtk::ORIENTATION_HORIZONTAL, 8);
  QuickAddTypeMenu one({LineItemType::TASK}, LineItemType::TASK, false,
                       [&chosen](LineItemType t) { chosen.push_back(t); });
  QuickAddTypeMenu two({LineItemType::TASK, LineItemType::BUG}, LineItemType::TASK, true,
                       [&chosen](LineItemType t) { chosen.push_back(t); });
  // Has a date and both callbacks, so its clear button is present and can be clicked. Being
  // disabled is the one thing that should keep the counters at zero.
  QuickDateChip disabled(
      "Start", DateTime::local(2025, 1, 5), false, [&picks] { ++picks; }, [&clears] { ++clears; });
  row.pack_start(one, Gtk::PACK_SHRINK);
  row.pack_start(two, Gtk::PACK_SHRINK);
  row.pack_start(disabled, Gtk::PACK_SHRINK);
  show(row);
  test::clickAt(one);
  EXPECT_EQ(find("type_options"), nullptr);
  test::clickAt(disabled);
  test::clickAt(*find("quick_date_chip_start_clear"));
  EXPECT_EQ(picks, 0);
  EXPECT_EQ(clears, 0);
  test::clickAt(two);
  ASSERT_NE(find("type_options"), nullptr);
  ASSERT_TRUE(press("quick_add_subtask_type_BUG"));
  test::runLoopUntil([&chosen] { return !chosen.empty(); });
  EXPECT_EQ(chosen, std::vector<LineItemType>{LineItemType::BUG});
}

// Puts a real button with its own click counter under the tile, to show that clicks reach the tile
// and not the card.
TEST_F(HubWidgetsWindowTest, InSelectionModeAClickAnywhereTogglesAndTheCardDoesNotReact) {
  int toggles = 0;
  int cardClicks = 0;
  Gtk::Button card("Card's own target");
  card.signal_clicked().connect([&cardClicks] { ++cardClicks; });
  SelectableIssueTile tile(card, {.selectionMode = true, .selected = true, .onToggle = [&toggles] { ++toggles; }});
  show(tile);
  auto* cover = find("selectable_issue_tile_cover");
  ASSERT_NE(cover, nullptr);
  // The cover has to be exactly as large as the card; a smaller one would leave an edge where a
  // click still reaches the button.
  EXPECT_EQ(cover->get_allocated_width(), card.get_allocated_width());
  EXPECT_EQ(cover->get_allocated_height(), card.get_allocated_height());
  test::clickAt(*cover);
  EXPECT_EQ(toggles, 1);
  // The callback only counts and never updates the tile, so the box is still ticked here. That
  // matters because GTK reports a toggle only when the state really changes.
  find<Gtk::CheckButton>("selectable_issue_tile_check")->set_active(false);
  EXPECT_EQ(toggles, 2);
  EXPECT_EQ(cardClicks, 0);
  // Nothing has called setSelected(), so the tile still wears its selection tint after two
  // toggles. Selection belongs to the owner of the tile, not to the click.
  EXPECT_EQ(tile.decoration().color.alpha(), 20);
}

TEST_F(HubWidgetsWindowTest, TheDateEditorPicksARangeAndSavesLocalMidnights) {
  // A POSIX zone 13 hours ahead of UTC, where local midnight on January 5 is 11:00 on January 4 in
  // UTC. Code that mixed up local and UTC dates would be a day off.
  setenv("TZ", "<+13>-13", 1);
  Gtk::Box row;
  Gtk::Button anchor("Dates");
  row.pack_start(anchor, Gtk::PACK_SHRINK);
  show(row, 360, 760);
  // The start comes with a time of day, 9:30. The editor must give back midnight and still report
  // the start as unchanged, because the day is the same.
  auto edited = showDateRangeEditor(anchor, std::nullopt,
                                    DateRangeEditorOptions{.initialStart = DateTime::local(2025, 1, 5, 9, 30)});
  test::pumpEvents();
  EXPECT_EQ(text("date_range_editor_title"), "Task dates");
  EXPECT_EQ(text("date_range_summary").rfind("Starts Jan 5", 0), 0u) << text("date_range_summary");
  EXPECT_EQ(text("date_range_pill_start_value"), "Jan 5, 2025");
  EXPECT_EQ(text("date_range_pill_due_value"), "Not set");
  auto* day12 = find("date_range_day_2025-01-12");
  ASSERT_NE(day12, nullptr);
  test::clickAt(*day12, day12->get_allocated_width() / 2.0, day12->get_allocated_height() / 2.0);
  // Both ends count: from January 5 to January 12 is 12 − 5 + 1 = 8 days.
  test::runLoopUntil([this] { return text("date_range_summary").find("8 days") != std::string::npos; });
  EXPECT_NE(text("date_range_summary").find("8 days"), std::string::npos) << text("date_range_summary");
  // The window is 360 wide, so the editor has to fit a narrow screen without spilling over.
  EXPECT_EQ(find("date_range_editor")->get_allocated_width() <= 360, true);
  EXPECT_TRUE(test::saveScreenshot(window_, "hub_date_range_editor_360"));
  ASSERT_TRUE(press("date_range_save"));
  const std::optional<DateRangeEditResult> result = test::runUntilComplete(std::move(edited));
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->startChanged);
  EXPECT_TRUE(result->endChanged);
  EXPECT_EQ(result->start, DateTime::local(2025, 1, 5));
  EXPECT_EQ(result->end, DateTime::local(2025, 1, 12));

  // January 2000 is the first month that can be reached, so going back is disabled while going
  // forward still works.
  auto early =
      showDateRangeEditor(anchor, std::nullopt, DateRangeEditorOptions{.initialStart = DateTime::local(2000, 1, 3)});
  test::pumpEvents();
  EXPECT_FALSE(find("date_range_previous_month")->get_sensitive());
  EXPECT_TRUE(find("date_range_next_month")->get_sensitive());
  ASSERT_TRUE(press("date_range_cancel"));
  EXPECT_EQ(test::runUntilComplete(std::move(early)), std::nullopt);

  // In single mode the date is the second argument and there is one pill for it instead of a start
  // and a due pill.
  auto single = showDateRangeEditor(anchor, DateTime::local(2025, 2, 3, 15), {.mode = DateRangeEditorMode::single});
  test::pumpEvents();
  EXPECT_EQ(text("date_range_editor_title"), "Select date");
  EXPECT_EQ(text("date_range_pill_date_value"), "Feb 3, 2025");
  EXPECT_EQ(find("date_range_pill_start"), nullptr);
  test::clickAt(*find("overlay_dialog_barrier"));
  EXPECT_EQ(test::runUntilComplete(std::move(single)), std::nullopt) << "a tap outside is Cancel";
}

// Two issues share one timer, so starting B has to stop A and save its time. A begins with 10
// saved seconds to show that running time is added to the total and does not replace it.
TEST_F(HubWidgetsWindowTest, StartingAnotherIssueStopsAndSavesTheRunningOne) {
  const auto a = issueOf({{"id", "a"}, {"status", "IN_PROGRESS"}, {"timeSpent", 10.0}});
  const auto b = issueOf({{"id", "b"}, {"status", "IN_PROGRESS"}});
  Gtk::Box row(Gtk::ORIENTATION_HORIZONTAL, 8);
  TimerControls controlsA(container_, a, false);
  TimerControls controlsB(container_, b, true);
  TimerDisplay displayA(container_, a);
  row.pack_start(controlsA, Gtk::PACK_SHRINK);
  row.pack_start(controlsB, Gtk::PACK_SHRINK);
  row.pack_start(displayA, Gtk::PACK_SHRINK);
  show(row);
  ASSERT_TRUE(press("timer_toggle_a"));
  // Running alone is not enough: the controls may still be busy with the write. Waiting for both
  // settles the start before the clock moves.
  test::runLoopUntil([&controlsA] { return controlsA.running() && !controlsA.busy(); });
  EXPECT_EQ(find<Gtk::Button>("timer_toggle_a")->get_tooltip_text(), "Stop timer");
  EXPECT_EQ(find<Gtk::Button>("timer_toggle_b")->get_tooltip_text(), "Start timer");
  // Time passes on the fixture's clock, so the result is exact: 10 saved plus 5 running seconds
  // are 15. Pumping afterwards lets the display catch up.
  clock_.advance(std::chrono::seconds(5));
  test::pumpEvents();
  EXPECT_EQ(displayA.get_text(), "00:00:15");
  ASSERT_TRUE(press("timer_toggle_b"));
  test::runLoopUntil([&controlsB] { return controlsB.running() && !controlsB.busy(); });
  EXPECT_FALSE(controlsA.running());
  // Read from what the PUT left in the fake backend, so this proves that the time was sent and not
  // just shown.
  EXPECT_EQ(server["a"]["timeSpent"], 15.0);
  EXPECT_EQ(displayA.get_text(), "00:00:15") << "A falls back to its saved total";
}

TEST_F(HubWidgetsWindowTest, ASecondPressDuringAStartIsIgnoredAndFailuresAreShown) {
  const auto a = issueOf({{"id", "a"}, {"status", "IN_PROGRESS"}});
  Gtk::Box row;
  TimerControls controls(container_, a, true);
  row.pack_start(controls, Gtk::PACK_SHRINK);
  show(row);
  auto* toggle = find<Gtk::Button>("timer_toggle_a");
  toggle->clicked();
  // No events are pumped between the two clicks, so the second comes while the first start is
  // still under way.
  toggle->clicked();
  test::runLoopUntil([&controls] { return !controls.busy(); });
  int starts = 0;
  for (const FakeRequest& request : backend_.requests()) {
    // Counts the writes that start a timer by looking for the field in the raw body. The text must
    // match without spaces, as the body is compact JSON.
    if (request.method == "PUT" && request.body.find("\"isTimerRunning\":true") != std::string::npos) ++starts;
  }
  EXPECT_EQ(starts, 1);
  ASSERT_TRUE(controls.running());
  // Switched on only after a successful start, so the write that fails is that of the stop.
  failWrites = true;
  toggle->clicked();
  test::runLoopUntil([this] { return !textsUnder(window_, "cadix_toast_text").empty(); });
  const std::vector<std::string> toasts = textsUnder(window_, "cadix_toast_text");
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts.front().rfind("Timer error: ", 0), 0u) << toasts.front();
  // A failed stop must release the controls; if they stayed busy, the user could not try again.
  EXPECT_FALSE(controls.busy());
}

TEST_F(HubWidgetsWindowTest, ControlsGoneDuringAFailingStartShowNothing) {
  const auto a = issueOf({{"id", "a"}, {"status", "IN_PROGRESS"}});
  failWrites = true;
  Gtk::Box row;
  // Held in a unique_ptr so that the test can destroy the controls in the middle of a start, as
  // happens when a view closes.
  auto controls = std::make_unique<TimerControls>(container_, a, true);
  row.pack_start(*controls, Gtk::PACK_SHRINK);
  show(row);
  ASSERT_TRUE(press("timer_toggle_a"));
  controls.reset();
  // The failing start's PUT is tried three times; the test ends only after the last answer, so that nothing of the
  // start is still under way when the backend and the client go.
  test::runLoopUntil([this] { return backend_.requestCount("PUT", "/go-api/pm/issues/a") >= 3; });
  // Runs whatever the last answer has queued. Without this, the checks below could pass simply
  // because a late toast had not been shown yet.
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_TRUE(textsUnder(window_, "cadix_toast_text").empty());
  // The failed start must also leave the shared timer state with no running issue, even though the
  // controls that asked for it are gone.
  EXPECT_EQ(container_.read(timerProvider).issueId, std::nullopt);
}

// Saves twice, first untouched and then with the due date cleared, to show that the callback
// depends on a change and not on Save.
TEST_F(HubWidgetsWindowTest, TheDateChipCallsBackOnlyForAChangedRange) {
  std::vector<DateRangeEditResult> changes;
  Gtk::Box row;
  DateRangeChip chip(DateTime::local(2025, 1, 5), DateTime::local(2025, 1, 12), [&changes](DateRangeEditResult result) {
    changes.push_back(result);
    return tessarel::platform::Future<void>::ready();
  });
  row.pack_start(chip, Gtk::PACK_SHRINK);
  show(row);
  EXPECT_EQ(text("date_range_chip_label"), "Jan 5–12");
  chip.open();
  test::pumpEvents();
  ASSERT_TRUE(press("date_range_save"));
  // Waits for the editor to close, so that a callback belonging to this save has had its chance to
  // run before the list is checked.
  test::runLoopUntil([this] { return find("date_range_editor") == nullptr; });
  EXPECT_TRUE(changes.empty()) << "an unchanged range calls nothing";
  chip.open();
  test::pumpEvents();
  ASSERT_TRUE(press("date_range_pill_due_clear"));
  test::pumpEvents();
  ASSERT_TRUE(press("date_range_save"));
  test::runLoopUntil([&changes] { return !changes.empty(); });
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_FALSE(changes[0].startChanged);
  EXPECT_TRUE(changes[0].endChanged);
  // A cleared date is sent as a field to remove and not as an empty value. The start did not
  // change, so it is not mentioned.
  EXPECT_EQ(dateRangeUpdatePayload(changes[0]).remove.dump(), R"({"timeEnd":true})");
}

// Steps the clock by hand to look into the middle of an animation and then past its end.
TEST_F(HubWidgetsWindowTest, TheDragHandleFadesAndTheTileTintsOnTheFrameClock) {
  Gtk::Box row(Gtk::ORIENTATION_HORIZONTAL, 8);
  tessarel::DragHandle handle;
  handle.bind(issueDragHandleInputs(issueOf({{"id", "h"}}), true));
  Gtk::Label card("Card");
  SelectableIssueTile tile(card, {.selectionMode = true, .selected = true, .onToggle = [] {}});
  row.pack_start(handle, Gtk::PACK_SHRINK);
  row.pack_start(tile, Gtk::PACK_EXPAND_WIDGET);
  show(row);
  // Opacity is stored in steps of 1/255, so rounding shifts a value by up to about 0.002. The
  // tolerance of 0.003 allows for that and for little more.
  EXPECT_NEAR(handle.shownOpacity(), 1.0, 0.003);
  // Binding the same issue again with `false` lowers the target from 1.0 to 0.18, and the handle
  // fades there instead of jumping.
  handle.bind(issueDragHandleInputs(issueOf({{"id", "h"}}), false));
  tile.setSelected(false);
  clock_.advance(std::chrono::milliseconds(60));
  ASSERT_TRUE(test::runLoopUntil([&handle] { return handle.shownOpacity() < 1.0; }));
  EXPECT_GT(handle.shownOpacity(), 0.18) << "half way through the 120 ms";
  // Together with the first step this makes 260 ms, well past the 120 ms of the fade, so both
  // widgets can reach their final state.
  clock_.advance(std::chrono::milliseconds(200));
  ASSERT_TRUE(test::runLoopUntil([&handle, &tile] {
    return std::abs(handle.shownOpacity() - handle.targetOpacity()) < 0.003 && tile.decoration().color.alpha() == 0;
  }));
  EXPECT_NEAR(handle.shownOpacity(), 0.18, 0.003) << "GTK keeps a widget's opacity in 8 bits";
  // setSelected() must also untick the box, so that the mark and the tint agree.
  EXPECT_FALSE(find<Gtk::CheckButton>("selectable_issue_tile_check")->get_active());
}

// Needs no window: the handle is only bound, and the drag icon is painted straight from the chip.
TEST_F(HubWidgetsWindowTest, ADraggedIssueCarriesItsIdAndItsChipPaintedAsTheDragIcon) {
  const auto issue = issueOf({{"id", "i7"}, {"name", "Hang the doors"}, {"lineItemType", "BUG"}});
  tessarel::DragHandle handle;
  handle.bind(issueDragHandleInputs(issue, false));
  EXPECT_EQ(handle.draggedId(), "i7");
  EXPECT_EQ(handle.inputs().target, kIssueDragTarget) << "the tree takes only its own drags";
  ASSERT_TRUE(handle.inputs().feedback);
  // The feedback is a factory: calling it makes a new chip, which the caller then owns.
  const std::unique_ptr<Gtk::Widget> chip = handle.inputs().feedback();
  // Confirms the type first, since the static_cast below would be undefined for any other widget.
  ASSERT_NE(dynamic_cast<tessarel::DragFeedbackChip*>(chip.get()), nullptr);
  EXPECT_EQ(static_cast<tessarel::DragFeedbackChip&>(*chip).text(), "Hang the doors");
  const Cairo::RefPtr<Cairo::ImageSurface> icon = tessarel::DragHandle::paintedIcon(*chip);
  EXPECT_GT(icon->get_width(), 60);
  EXPECT_LE(icon->get_width(), 320);
  EXPECT_GT(icon->get_height(), 20);
  // The size alone would also suit an empty picture. More than one colour shows that the chip was
  // really drawn.
  EXPECT_FALSE(test::isOneFlatColour(icon));
}

// The icon font turns a known name into a single glyph through a ligature. A name it does not know
// is drawn letter by letter and comes out much wider, which is how a misspelt icon is caught.
TEST(HubWidgetIconsTest, EveryIconTheViewsNameDrawsAsOneGlyph) {
  // The font must be loaded first, or the names would be measured as plain text in another font.
  ASSERT_TRUE(tessarel::ensureIconFont());
  std::vector<std::string> names = {"update",
                                    "drag_indicator",
                                    "subdirectory_arrow_right",
                                    "filter_alt",
                                    "person_add_alt",
                                    "link",
                                    "open_in_new",
                                    "check",
                                    "check_box",
                                    "check_box_outline_blank",
                                    "edit",
                                    "close",
                                    "chevron_left",
                                    "chevron_right",
                                    "event",
                                    "event_note",
                                    "arrow_drop_down",
                                    "play_circle_filled",
                                    "pause_circle_filled",
                                    "play_circle_outline",
                                    "pause_circle_outline",
                                    "restart_alt"};
  // These names come from the style table itself, so a changed icon for one of these types is
  // checked without editing the list above.
  for (const char* type : {"EPIC", "SPRINT", "STORY", "BUG", "FEATURE", "TASK"}) {
    names.push_back(IssueTypeStyle::iconFor(type));
  }
  for (const std::string& name : names)
    EXPECT_LE(test::textWidthInFont(tessarel::kMaterialIconsFamily, name), 26) << name;
}

}  // namespace
}  // namespace cadix
