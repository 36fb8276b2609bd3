// The run menu in a real window: the button over the company's custom prompts from the fake backend, the run it
// starts on the same backend, and the menu in the window's overlay.

#include "app/screens/assessments/widgets/run_menu/run_assessment_menu_button.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "app/screens/assessments/widgets/run_menu/run_menu_trigger.h"
#include "app/services/providers/custom_prompts_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/providers/chat/chat_delivery_selection_controller.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

constexpr const char* kRunAssessmentMenuButtonRunPath = "/go-api/assessment/a1/run";
constexpr const char* kPromptsPath = "/go-api/custom-prompts";
// The second prompt has no content key, for the case of a prompt that adds nothing to the run's
// request.
constexpr const char* kTwoPrompts =
    R"({"customPrompts":[{"id":"p1","name":"Roof only","content":"Look at the roof"},{"id":"p2","name":"Blank"}]})";

class RunAssessmentMenuButtonTest : public test::ProvidersTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // Defaults for the tests below: no files to wait for, and a run that is accepted at once. The
    // prompts route is left to each test, which has to set it before show().
    backend_.respond("GET", "/go-api/assessments/a1/files", 200, R"({"images":[],"files":[]})");
    backend_.respond("POST", kRunAssessmentMenuButtonRunPath, 200, R"({"session_id":"s1"})");
    page_.set_name("page");
    overlay_.add(page_);
    window_.add(overlay_);
    window_.set_default_size(900, 600);
    window_.show_all();
    // The first allocation comes on a later turn of the loop. Positions are compared in pixels, so
    // a test begins only when the overlay has its full width.
    ASSERT_TRUE(test::runLoopUntil([this] { return overlay_.get_allocated_width() == 900; }));
  }
  // Deletes the button while the page that holds it still exists. The pointer is null if no button
  // was shown or the test has already deleted it.
  void TearDown() override {
    if (button_) delete button_;
  }

  // The button at (x, 40) of the page, once the prompts are read (or not, with `waitForPrompts` false).
  RunAssessmentMenuButton& show(RunAssessmentMenuOptions options = {}, bool waitForPrompts = true, int x = 40) {
    // Options written with designated initialisers can leave the id out; it becomes "a1", the
    // assessment that the routes are set up for.
    if (options.assessmentId.empty()) options.assessmentId = "a1";
    options.category = "DAMAGEASSESSMENT";
    // Reads `options.enabled` before the options are moved into the button on the next line, so
    // the two lines cannot change places.
    trigger_ = Gtk::make_managed<RunMenuTrigger>(!options.enabled);
    button_ = new RunAssessmentMenuButton(container_, std::move(options), *trigger_);
    page_.put(*button_, x, 40);
    button_->show_all();
    // With the prompts reply held back this wait could not end, so the test of a tap during
    // loading passes false.
    if (waitForPrompts) {
      (void)test::runUntilComplete(container_.future(customPromptsProvider));
    }
    settle();
    // Tapped once laid out where it is put, as a user sees it: the menu opens from where the button is.
    EXPECT_TRUE(test::runLoopUntil([this] { return button_->get_mapped() && button_->get_allocated_width() > 1; }));
    return *button_;
  }
  // Each round runs the loop until nothing is pending. It is repeated because work just done can
  // queue more, such as a layout after a widget is added.
  static void settle() {
    for (int round = 0; round < 3; ++round) test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
    test::pumpEvents();
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(window_, name); }
  std::size_t runs() const { return backend_.requestCount("POST", kRunAssessmentMenuButtonRunPath); }
  // The POST goes out some time after the tap, so the count is waited for, up to 10 s. The wait
  // ends as soon as the count matches.
  bool runsReach(std::size_t count) {
    return test::runLoopUntil([&] { return runs() == count; }, std::chrono::seconds(10));
  }
  // Gives an empty list when no menu is open. The names come out in the order of the list below,
  // and a name with no widget in the menu is left out.
  std::vector<std::string> rowNames() {
    std::vector<std::string> names;
    auto* menu = find("overlay_menu");
    if (!menu) return names;
    for (const char* name : {"run_menu_item_run_assessment", "run_menu_divider", "run_menu_item_prompt_0",
                             "run_menu_item_prompt_1", "run_menu_divider", "run_menu_item_manage_prompts"}) {
      if (test::findWidgetByName(*menu, name)) names.emplace_back(name);
    }
    return names;
  }

  // Stands before the widgets because members are initialised in declaration order, and GTK has to
  // be initialised before a Gtk::Window is constructed.
  bool gtk_ = test::ensureGtk();
  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Fixed page_;
  RunMenuTrigger* trigger_ = nullptr;
  RunAssessmentMenuButton* button_ = nullptr;
};

TEST_F(RunAssessmentMenuButtonTest, WithoutPromptsATapRunsAtOnce) {
  backend_.respond("GET", kPromptsPath, 200, R"({"customPrompts":[]})");
  show().clicked();
  EXPECT_EQ(find("overlay_menu"), nullptr);
  // Besides proving the run, this wait makes the POST the latest request, which the next line
  // relies on when it takes back().
  ASSERT_TRUE(runsReach(1));
  EXPECT_FALSE(Json::parse(backend_.requests().back().body).contains("customPrompt"));
}

TEST_F(RunAssessmentMenuButtonTest, WhileThePromptsLoadATapRunsAtOnce) {
  test::FakeHold hold;
  // The hold keeps the reply back, so the prompts are still loading when the button is tapped. It
  // is released at the end, once the run has been seen.
  backend_.script("GET", kPromptsPath, {test::FakeResponse{.body = kTwoPrompts, .hold = hold}});
  show({}, false).clicked();
  EXPECT_EQ(find("overlay_menu"), nullptr);
  ASSERT_TRUE(runsReach(1));
  hold.release();
}

TEST_F(RunAssessmentMenuButtonTest, WithTwoPromptsTheMenuListsThePlainRunADividerAndThePromptsInOrder) {
  backend_.respond("GET", kPromptsPath, 200, kTwoPrompts);
  show().clicked();
  settle();
  ASSERT_NE(find("overlay_menu"), nullptr);
  EXPECT_EQ(rowNames(),
            (std::vector<std::string>{"run_menu_item_run_assessment", "run_menu_divider", "run_menu_item_prompt_0",
                                      "run_menu_item_prompt_1", "run_menu_divider", "run_menu_item_manage_prompts"}));
  EXPECT_EQ(dynamic_cast<Gtk::Button*>(find("run_menu_divider")), nullptr) << "a divider reacts to nothing";
  auto* menu = dynamic_cast<DecoratedBox*>(find("overlay_menu"));
  ASSERT_NE(menu, nullptr);
  // Under load the menu may not be laid out yet when the rows are.
  ASSERT_TRUE(test::runLoopUntil([&] { return menu->get_mapped() && menu->get_allocated_height() > 1; }));
  settle();
  int x = 0;
  int y = 0;
  // The painted face has its own offset within the widget, so the checks add the widget's origin
  // in the overlay to the offset of the face. With a button 32 high at y 40, the face has to begin
  // at 40 + 32 + 4 = 76.
  ASSERT_TRUE(menu->translate_coordinates(overlay_, 0, 0, x, y));
  const PaintRect face = menu->decoratedRect();
  int rw = 0, rh = 0;
  // The requested width serves the failure message below and is not checked itself.
  menu->get_size_request(rw, rh);
  EXPECT_EQ(face.width, 300) << "alloc " << menu->get_allocation().get_x() << "/" << menu->get_allocation().get_width()
                             << " margin " << menu->get_margin_start() << " border " << menu->get_border_width()
                             << " request " << rw << " face.x " << face.x << " x " << x;
  EXPECT_EQ(x + face.x, 40) << "the left edge at the anchor's";
  EXPECT_EQ(y + face.y, 40 + button_->get_allocated_height() + 4) << "4 below the anchor";

  test::saveScreenshot(window_, "run_menu.png");
  // Opening the menu must not start a run. Checking that here also ties the single run counted
  // below to the tap on the prompt.
  EXPECT_EQ(runs(), 0U);

  test::findWidgetAs<Gtk::Button>(window_, "run_menu_item_prompt_0")->clicked();
  settle();
  EXPECT_EQ(find("overlay_menu"), nullptr);
  ASSERT_TRUE(runsReach(1));
  EXPECT_EQ(Json::parse(backend_.requests().back().body)["customPrompt"], "Look at the roof");
}

TEST_F(RunAssessmentMenuButtonTest, APromptWithoutContentRunsWithoutACustomPrompt) {
  backend_.respond("GET", kPromptsPath, 200, kTwoPrompts);
  show().clicked();
  settle();
  // Row 1 is the prompt named "Blank", the one without content.
  test::findWidgetAs<Gtk::Button>(window_, "run_menu_item_prompt_1")->clicked();
  ASSERT_TRUE(runsReach(1));
  EXPECT_FALSE(Json::parse(backend_.requests().back().body).contains("customPrompt"));
}

TEST_F(RunAssessmentMenuButtonTest, OpeningUpwardsPutsTheMenuAboveItsTrigger) {
  backend_.respond("GET", kPromptsPath, 200, kTwoPrompts);
  RunAssessmentMenuButton& button = show({.openUpwards = true}, true, 40);
  // At y 40 there would be little room above the button, so it is moved down to 500. The menu
  // takes its place from where the button is when tapped, so the loop runs until the move shows in
  // the button's coordinates.
  page_.move(button, 40, 500);
  ASSERT_TRUE(test::runLoopUntil([&] {
    int x = 0;
    int y = 0;
    return button.translate_coordinates(overlay_, 0, 0, x, y) && y == 500;
  }));
  settle();
  button.clicked();
  settle();
  auto* menu = dynamic_cast<DecoratedBox*>(find("overlay_menu"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(test::runLoopUntil([&] { return menu->get_mapped() && menu->get_allocated_height() > 1; }));
  settle();
  int x = 0;
  int y = 0;
  ASSERT_TRUE(menu->translate_coordinates(overlay_, 0, 0, x, y));
  const PaintRect face = menu->decoratedRect();
  // The bottom edge is the widget's y plus the face's offset and height, and has to come to 500 -
  // 4 = 496 whatever the height of the menu.
  EXPECT_EQ(static_cast<int>(y + face.y + face.height), 500 - 4) << "its bottom 4 above the anchor's top";
}

TEST_F(RunAssessmentMenuButtonTest, AnOpenMenuFollowsATheme) {
  backend_.respond("GET", kPromptsPath, 200, kTwoPrompts);
  show().clicked();
  settle();
  auto* menu = dynamic_cast<DecoratedBox*>(find("overlay_menu"));
  ASSERT_NE(menu, nullptr);
  // A theme applies to the whole screen and not to this window alone, so the default is put back
  // at the end for the tests that follow.
  const ThemeData dark = ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark}).theme;
  settle();
  EXPECT_EQ(menu->decoration().color, dark.colorScheme.surface);
  EXPECT_TRUE(test::saveScreenshot(window_, "run_menu_theme_live"));
  (void)ThemeStyleProvider::applyToScreen({});
}

TEST_F(RunAssessmentMenuButtonTest, ATapOutsideTheMenuClosesItAndStartsNothing) {
  backend_.respond("GET", kPromptsPath, 200, kTwoPrompts);
  RunAssessmentMenuButton& button = show();
  button.clicked();
  settle();
  ASSERT_TRUE(button.menuOpen());
  // The menu's face is 300 wide from the button's left edge, so it spans x 40 to 340, and a tap at
  // x 600 lands well to the right of it.
  test::clickAt(*find("overlay_dialog_barrier"), 600, 500);
  settle();
  EXPECT_EQ(find("overlay_menu"), nullptr);
  EXPECT_FALSE(button.menuOpen());
  EXPECT_EQ(runs(), 0U);
}

TEST_F(RunAssessmentMenuButtonTest, ASecondOpeningClosesTheFirstAndDisposalClosesTheLast) {
  backend_.respond("GET", kPromptsPath, 200, kTwoPrompts);
  RunAssessmentMenuButton& button = show();
  button.clicked();
  settle();
  // This call goes straight to the button, past the barrier that the first menu has laid over the
  // page.
  button.clicked();
  settle();
  int menus = 0;
  // Counts over the overlay's children, because a search from the window gives one widget and
  // would not reveal a second menu.
  for (Gtk::Widget* child : overlay_.get_children()) {
    if (test::findWidgetByName(*child, "overlay_menu")) ++menus;
  }
  EXPECT_EQ(menus, 1);
  // std::exchange sets the member to null before the delete, so TearDown does not delete the
  // button again.
  delete std::exchange(button_, nullptr);
  settle();
  EXPECT_EQ(find("overlay_menu"), nullptr);
  EXPECT_EQ(runs(), 0U);
}

TEST_F(RunAssessmentMenuButtonTest, ADisabledButtonIgnoresTapsAndItsChipIsDimmed) {
  // With no prompts an enabled button would run at once on a tap, so the zero below is due to the
  // button being disabled.
  backend_.respond("GET", kPromptsPath, 200, R"({"customPrompts":[]})");
  RunAssessmentMenuButton& button = show({.enabled = false});
  EXPECT_TRUE(trigger_->dimmed());
  EXPECT_FALSE(button.get_sensitive());
  button.clicked();
  settle();
  EXPECT_EQ(runs(), 0U);
}

TEST_F(RunAssessmentMenuButtonTest, TheButtonGoingDuringTheRunClearsTheChoiceAndShowsNothing) {
  backend_.respond("GET", kPromptsPath, 200, R"({"customPrompts":[]})");
  test::FakeHold hold;
  backend_.script("POST", kRunAssessmentMenuButtonRunPath,
                  {test::FakeResponse{.body = R"({"session_id":"s1"})", .hold = hold}});
  container_.notifier(chatDeliverySelectionControllerProvider("a1"))
      .select(ChatDeliveryDelay{{15, AgentTriggerDelayUnit::minutes}});
  show().clicked();
  // A held count of 1 means that the POST has arrived and its reply is waiting. Only then is the
  // button deleted, so the reply reaches a run whose button is gone.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }, std::chrono::seconds(10)));
  // Marks where the log stands, so that only later messages are searched for "Analysis", the word
  // that begins the toasts of started and queued runs.
  const std::size_t logged = loggedMessages().size();
  delete std::exchange(button_, nullptr);
  hold.release();
  // The cleared choice is the sign that the run has handled its reply; before that, the absence of
  // a toast would prove nothing.
  ASSERT_TRUE(
      test::runLoopUntil([&] { return !container_.read(chatDeliverySelectionControllerProvider("a1")).has_value(); },
                         std::chrono::seconds(10)));
  settle();
  EXPECT_EQ(find("toast"), nullptr);
  EXPECT_EQ(runs(), 1U);
  const std::vector<std::string> after = loggedMessages();
  for (std::size_t i = logged; i < after.size(); ++i) EXPECT_EQ(after[i].find("Analysis"), std::string::npos);
}

// One call of placeOverlayMenu and its expected result: the anchor as x, y, width and height, then
// the size of the screen and the direction in which the menu opens.
struct PlacementCase {
  const char* label;
  OverlayMenuRect anchor;
  int width, height;
  bool upwards;
  OverlayMenuPlacement placement;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.label; }

class OverlayMenuPlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(OverlayMenuPlacementTest, PlacesTheMenuAtItsAnchorOnScreen) {
  const PlacementCase& c = GetParam();
  EXPECT_EQ(placeOverlayMenu(c.anchor, c.width, c.height, c.upwards), c.placement);
}

// The menu is 300 wide, keeps 8 from the sides and 4 from its anchor, and may take half the
// screen's height. Below: 50 + 30 + 4 = 84. Above, measured from the bottom: 800 - 500 + 4 = 304.
// At the right: 1000 - 300 - 8 = 692. A screen 310 wide would leave 310 - 300 - 8 = 2, less than
// the left margin, so the left margin of 8 wins; 316 is 300 plus both margins.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayMenuPlacementTest,
    testing::Values(
        PlacementCase{"below the anchor", {100, 50, 80, 30}, 1000, 800, false, {100, 84, std::nullopt, 400}},
        PlacementCase{"above the anchor", {100, 500, 80, 30}, 1000, 800, true, {100, 0, 304, 400}},
        PlacementCase{"clamped at the left", {2, 50, 80, 30}, 1000, 800, false, {8, 84, std::nullopt, 400}},
        PlacementCase{"clamped at the right", {900, 50, 80, 30}, 1000, 800, false, {692, 84, std::nullopt, 400}},
        PlacementCase{"a screen under 316 wide", {100, 50, 80, 30}, 310, 600, false, {8, 84, std::nullopt, 300}}));

}  // namespace
}  // namespace tessarel
