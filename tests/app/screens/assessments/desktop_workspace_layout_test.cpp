// The desktop workspace's Details page in a real window over the fake backend: the main column alone, the details
// panel for a line item at 35 %, a fresh panel for a damage tag, "Close", a tag of a damage item on another image,
// and the Measure page's one frame of loading.

#include <gtest/gtest.h>
#include <gtkmm/bin.h>
#include <gtkmm/entry.h>

#include <memory>
#include <string>

#include "app/screens/assessments/enlarged_main_content_dialog.h"
#include "app/screens/assessments/flexible_details_panel.h"
#include "app/screens/assessments/main_content.h"
#include "app/screens/assessments/responsive_assessment_layout.h"
#include "app/screens/assessments/widgets/chat/assessment_chat_adapter.h"
#include "app/screens/assessments/widgets/image_views/image_viewer.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_details_view.h"
#include "app/widgets/layouts/split_view.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/chat/chat_attachment.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/theme/app_decorations.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "tests/app/screens/assessments/damage_chip_finder.h"
#include "tests/app/screens/assessments/workspace_test_fixture.h"

namespace tessarel::desktop_workspace_layout_test {
namespace {

using test::runLoopUntil;

// Every test starts from the data set in the constructor: images i1 and i2 in one location, one
// damage item on each, and a single line item on i1. The tests also rely on i1 being the image
// selected at first. The helpers that click or tap end with painted(), so a test can look at the
// new widgets straight after the call. ASSERT macros return from the function they stand in, which
// is why those helpers return void.
class DesktopWorkspaceLayoutTest : public test::WorkspaceTest {
 protected:
  DesktopWorkspaceLayoutTest() {
    // Two photos of one location, so that the detail state holds the damage items of both.
    images =
        Json::array({test::imageJson("i1", "SUCCEEDED", "Kitchen"), test::imageJson("i2", "SUCCEEDED", "Kitchen")});
    // The nested image id ties a tag to its photo. With i1 selected, tapping dmg-1 stays on the
    // image, while tapping dmg-2 has to switch to i2 first.
    damage["i1"] = Json::array({{{"id", "dmg-1"}, {"name", "Water stain"}, {"assessmentImage", {{"id", "i1"}}}}});
    damage["i2"] = Json::array({{{"id", "dmg-2"}, {"name", "Cracked tile"}, {"assessmentImage", {{"id", "i2"}}}}});
    // The line item belongs to i1, so opening its details needs no image switch.
    tree = {{"allItems",
             Json::array(
                 {{{"id", "l1"}, {"name", "Replace gutter"}, {"cost", 120}, {"assessmentImage", {{"id", "i1"}}}}})}};
  }
  void showDetails() {
    show(1280);
    // Both conditions are needed: the row shows that the line items are there, and the chip of
    // dmg-2 shows that the damage items of the image that is not selected are there too.
    ASSERT_TRUE(waitWithTimePassing(
        [this] { return find("line_item_row_l1") && !test::damageChipName(*window_, "dmg-2").empty(); }));
    painted();
  }
  void press(const std::string& name) {
    Gtk::Button* pressed = button(name);
    ASSERT_TRUE(pressed) << name;
    pressed->clicked();
    painted();
  }
  void tapChip(const std::string& id) {
    ASSERT_TRUE(test::tapDamageChip(*window_, id)) << id;
    painted();
  }
  // The details action of the line item card `id`, as the wide layout offers it.
  void pressDetails(const std::string& id) {
    // The details button has the same name whatever the id, so it is searched for inside the row
    // and not in the whole window.
    Gtk::Widget* row = find("line_item_row_" + id);
    ASSERT_TRUE(row) << id;
    auto* details = test::findWidgetAs<Gtk::Button>(*row, "line_item_card_action_details");
    ASSERT_TRUE(details) << id;
    details->clicked();
    painted();
  }
  // Gives an empty string both when no toast is shown and when its text is empty, so a test can
  // wait for a non-empty result.
  std::string toastText() {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, "toast_text");
    return label ? std::string(label->get_text()) : std::string();
  }
  // No selection and a selection without an id both give "", which lets a test compare with an id
  // without unwrapping two optionals.
  std::string selectedImageId() {
    const auto& image = controllerState().selectedImage;
    return image ? image->id.value_or("") : "";
  }
  // The adapter the chat finds for "a1", or null.
  std::shared_ptr<const AssessmentChatAdapter> chatAdapter() {
    // The cast gives null when there is no adapter and also when the adapter is of another type.
    // Each call reads the registry again, so comparing two results tells whether the adapter was
    // replaced.
    return std::dynamic_pointer_cast<const AssessmentChatAdapter>(
        container_.read(chatAdapterRegistryProvider)->maybeAdapterFor("a1"));
  }
  std::string selectedDamageId() {
    const auto& item = controllerState().selectedDamageItem;
    return item ? item->id.value_or("") : "";
  }
};

TEST_F(DesktopWorkspaceLayoutTest, ALineItemOpensThePanelAtAThirdATagReplacesItWithAFreshOneAndCloseHidesIt) {
  showDetails();
  EXPECT_FALSE(find("flexible_details_panel")) << "the main content alone";
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "main_content_title")->get_text(),
            "Kitchen (All items in this location)");

  pressDetails("l1");
  ASSERT_TRUE(runLoopUntil([this] { return shown("line_item_details_view"); }));
  painted();
  EXPECT_EQ(screen_->selectionType(), SelectionType::lineItem);
  auto* layout = test::findWidgetAs<ResponsiveAssessmentLayout>(*window_, "responsive_assessment_layout");
  ASSERT_TRUE(layout && layout->split());
  // The share is worked out from the two sizes, not from pixels of the window: sizes of 650 and
  // 350 give 350 / 1000 = 0.35. The tolerance of 0.01 leaves room for rounding.
  const auto& sizes = layout->split()->sizes();
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_NEAR(sizes[1] / (sizes[0] + sizes[1]), 0.35, 0.01);
  (void)test::saveScreenshot(*window_, "details_1280.png");

  // Kept for its address alone. The tap replaces the panel, so this pointer must not be
  // dereferenced afterwards.
  Gtk::Widget* linePanel = find("flexible_details_panel");
  tapChip("dmg-1");
  ASSERT_TRUE(runLoopUntil([this] { return shown("damage_item_details"); }));
  EXPECT_NE(find("flexible_details_panel"), linePanel) << "a fresh panel for the other kind";
  EXPECT_EQ(screen_->selectionType(), SelectionType::damageItem);
  // Selecting a damage item must also drop the line item, so that the two kinds are not selected
  // together.
  EXPECT_FALSE(screen_->selectedLineItem());
  EXPECT_EQ(selectedDamageId(), "dmg-1");
  (void)test::saveScreenshot(*window_, "details_damage_panel.png");

  // The bounded damage view has no footer: its owner's close is the one its views would call.
  auto* panel = test::findWidgetAs<FlexibleDetailsPanel>(*window_, "flexible_details_panel");
  ASSERT_TRUE(panel && panel->inputs().onClose);
  // The function is copied before it is called: closing removes the panel, and the inputs that
  // hold the original go with it.
  const std::function<void()> close = panel->inputs().onClose;
  close();
  ASSERT_TRUE(runLoopUntil([this] { return !find("flexible_details_panel"); }));
  EXPECT_EQ(screen_->selectionType(), SelectionType::none);
  EXPECT_TRUE(shown("main_content"));
}

TEST_F(DesktopWorkspaceLayoutTest, AComplianceEntryWhoseSaveFailsLeavesTheItemAndItsDetailsAsTheyWere) {
  // The hold keeps the reply back until release(), which gives the test time to look at the screen
  // between the request and its refusal. The handler captures a copy, and both copies act on the
  // same hold.
  test::FakeHold hold;
  backend_.on("PUT", "/go-api/line-items/batch-edit", [hold](const test::FakeRequest&) {
    return test::FakeResponse{.status = 400, .body = R"({"error":"refused"})", .hold = hold};
  });
  showDetails();
  pressDetails("l1");
  ASSERT_TRUE(runLoopUntil([this] { return shown("line_item_details_view"); }));
  test::findWidgetAs<LineItemDetailsView>(*window_, "line_item_details_view")->toggle("Code Compliance");
  press("line_item_compliance_no_data");
  test::findWidgetAs<Gtk::Entry>(*window_, "line_item_compliance_code_field")->set_text("E2/AS1");
  press("line_item_compliance_add_submit");
  // One held request means the save has reached the backend and is still unanswered. All checks up
  // to release() see this in-between state.
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; }));
  painted();
  const std::shared_ptr<LineItem>& item = screen_->selectedLineItem();
  ASSERT_TRUE(item);
  ASSERT_TRUE(item->codeCompliances) << "the host shows the entry while it saves";
  EXPECT_EQ(item->codeCompliances->size(), 1u);
  EXPECT_TRUE(find("line_item_compliance_code"));

  hold.release();
  ASSERT_TRUE(waitWithTimePassing([this] { return !toastText().empty(); }));
  painted();
  // rfind with position 0 can match only at the start, so a result of 0 means the toast begins
  // with this text. What follows the prefix is left open and printed on failure.
  EXPECT_EQ(toastText().rfind("Error updating line item: ", 0), 0u) << toastText();
  // The item is asked for again after the refusal. It must have no list at all, as before the
  // entry, and not merely an empty one.
  EXPECT_FALSE(screen_->selectedLineItem()->codeCompliances) << "rolled back to none";
  EXPECT_FALSE(find("line_item_compliance_code"));
  EXPECT_TRUE(find("line_item_compliance_no_data"));
}

TEST_F(DesktopWorkspaceLayoutTest, ATagOnAnotherImageClearsThePanelSwitchesTheImageThenShowsItsDamageItem) {
  showDetails();
  pressDetails("l1");
  ASSERT_TRUE(runLoopUntil([this] { return shown("line_item_details_view"); }));
  // The switch is tested only if i1 is still selected here; otherwise tapping dmg-2 might not
  // change the image.
  ASSERT_EQ(selectedImageId(), "i1");
  tapChip("dmg-2");
  // Checked without a wait, right after the tap has been painted, to catch the moment before the
  // new image's damage item is shown.
  EXPECT_FALSE(find("line_item_details_view")) << "the panel is cleared first";
  // The wait covers both the image and the selection, because the image switches first; waiting
  // for the image alone could end before the damage item is selected.
  ASSERT_TRUE(waitWithTimePassing(
      [this] { return selectedImageId() == "i2" && screen_->selectionType() == SelectionType::damageItem; }));
  painted();
  EXPECT_EQ(selectedDamageId(), "dmg-2");
  EXPECT_TRUE(shown("damage_item_details"));
}

TEST_F(DesktopWorkspaceLayoutTest, AfterALayoutPassTheChatHasTheSelectedImagesAdapterAndANewOneOnlyForAnotherImage) {
  showDetails();
  // Holding this pointer keeps the first adapter alive, so its address cannot be reused and the
  // later comparisons really tell old from new.
  const std::shared_ptr<const AssessmentChatAdapter> first = chatAdapter();
  ASSERT_TRUE(first);
  const std::optional<Json> metadata = first->buildMessageMetadata(providerRef(), ChatMessageDraft{});
  ASSERT_TRUE(metadata);
  // value() falls back to "" when the key is missing, so a missing id fails this comparison
  // instead of throwing.
  EXPECT_EQ(metadata->value("assessment_image_id", ""), "i1");
  EXPECT_FALSE(metadata->contains("annotations")) << "the Measure page has no drawings";

  // The new width forces a layout pass while the selected image stays the same.
  resize(1400);
  EXPECT_EQ(chatAdapter(), first) << "a pass that changed none of its inputs keeps the adapter";
  tapChip("dmg-2");
  ASSERT_TRUE(waitWithTimePassing([this] { return selectedImageId() == "i2"; }));
  // The adapter follows a layout pass, so the page is painted before the chat is asked again.
  painted();
  ASSERT_TRUE(chatAdapter());
  EXPECT_NE(chatAdapter(), first);
  EXPECT_EQ(chatAdapter()->context().contextImageId, "i2");
}

TEST_F(DesktopWorkspaceLayoutTest, ADarkThemeRedrawsTheDetailsPageWithThePanelStillOpen) {
  showDetails();
  pressDetails("l1");
  ASSERT_TRUE(runLoopUntil([this] { return shown("line_item_details_view"); }));
  // Taken as a copy, since the sheet it comes from is replaced below and the light inputs are
  // needed again at the end.
  const ThemeInputs light = ThemeStyleProvider::screenSheet()->inputs;
  ThemeInputs dark = light;
  dark.brightness = Brightness::dark;
  static_cast<void>(ThemeStyleProvider::applyToScreen(dark));
  painted();
  EXPECT_TRUE(shown("line_item_details_view"));
  EXPECT_EQ(screen_->selectionType(), SelectionType::lineItem);
  (void)test::saveScreenshot(*window_, "details_theme_dark.png");
  // The theme is applied to the screen and not just to this window, so it is put back for the
  // tests that run later in the same process.
  static_cast<void>(ThemeStyleProvider::applyToScreen(light));
  painted();
}

TEST_F(DesktopWorkspaceLayoutTest, TheMeasurePageLoadsForOneFrameThenShowsTheSelectedImage) {
  showDetails();
  press("assessment_header_tab_measure");
  ASSERT_TRUE(runLoopUntil([this] { return shown("image_measurement_view"); }));
  EXPECT_FALSE(find("measurements_tab_loading")) << "after its first frame the loading text is gone";
  EXPECT_TRUE(find("files_tab_view"));
  EXPECT_TRUE(find("assessment_team_tab"));
}

TEST_F(DesktopWorkspaceLayoutTest, TheMainContentsExitBoxModeOperationReachesTheScreen) {
  showDetails();
  auto* content = test::findWidgetAs<MainContent>(*window_, "main_content");
  ASSERT_TRUE(content);
  ASSERT_TRUE(screen_->exitBoxModeCallback());
  press("main_content_box_toggle");
  ASSERT_TRUE(content->boxMode());
  // The first pair of parentheses fetches the registered function and the second calls it.
  screen_->exitBoxModeCallback()();
  settle();
  EXPECT_FALSE(content->boxMode());
}

TEST_F(DesktopWorkspaceLayoutTest, MaximizeOpensTheEnlargedViewWhoseButtonsOnlyCloseIt) {
  showDetails();
  // Running both buttons in one test also shows that the view can be opened again after it was
  // closed.
  for (const char* closer : {"enlarged_minimize", "enlarged_close"}) {
    press("main_content_maximize");
    ASSERT_TRUE(runLoopUntil([this] { return shown("enlarged_main_content_dialog"); })) << closer;
    painted();
    if (std::string(closer) == "enlarged_minimize") (void)test::saveScreenshot(*window_, "enlarged_dialog.png");
    // Read just before the press, so the comparison afterwards covers only what the closing button
    // did.
    const SelectionType before = screen_->selectionType();
    press(closer);
    ASSERT_TRUE(runLoopUntil([this] { return !find("enlarged_main_content_dialog"); })) << closer;
    EXPECT_EQ(screen_->selectionType(), before) << closer;
    EXPECT_EQ(selectedImageId(), "i1") << closer;
  }
}

TEST_F(DesktopWorkspaceLayoutTest, TheEnlargedViewOwnsExitBoxModeWhileOpenAndADrawnBoxEndsItsBoxModeAtOnce) {
  showDetails();
  auto* content = test::findWidgetAs<MainContent>(*window_, "main_content");
  press("main_content_maximize");
  ASSERT_TRUE(runLoopUntil([this] { return shown("enlarged_main_content_dialog"); }));
  painted();
  auto* enlarged = test::findWidgetAs<EnlargedMainContentDialog>(*window_, "enlarged_main_content_dialog");
  ASSERT_TRUE(enlarged);
  // Box mode is switched on in the page and in the enlarged view, so the call below shows which of
  // them the screen's operation reaches.
  press("main_content_box_toggle");
  press("enlarged_box_toggle");
  ASSERT_TRUE(enlarged->boxMode());
  screen_->exitBoxModeCallback()();
  EXPECT_FALSE(enlarged->boxMode()) << "the enlarged view's operation is the screen's now";
  EXPECT_TRUE(content->boxMode());
  // The operation above ended the enlarged view's box mode, so this press turns it on again for
  // the drawn box.
  press("enlarged_box_toggle");
  // The box is handed over directly instead of being drawn with the pointer. The check follows
  // with no wait, so box mode has to end within this call.
  enlarged->handleNewDamageBox(Json{{"x", 0.1}, {"y", 0.2}, {"width", 0.3}, {"height", 0.4}});
  EXPECT_FALSE(enlarged->boxMode()) << "a drawn box ends box mode at once";

  press("enlarged_close");
  ASSERT_TRUE(runLoopUntil([this] { return !find("enlarged_main_content_dialog"); }));
  settle();
  // The page's box mode has been on since before the enlarged view's own toggle, so only this call
  // can show that the operation is the page's again.
  screen_->exitBoxModeCallback()();
  settle();
  EXPECT_FALSE(content->boxMode()) << "closed, the main content's operation is registered again";
}

TEST_F(DesktopWorkspaceLayoutTest, TheEnlargedTagRowFollowsTheDetailStateWhileTheImageStays) {
  showDetails();
  press("main_content_maximize");
  ASSERT_TRUE(runLoopUntil([this] { return shown("enlarged_main_content_dialog"); }));
  Gtk::Widget* row = find("enlarged_tag_row");
  ASSERT_TRUE(row);
  // The search is limited to the enlarged row, because the page behind it has a chip for dmg-2 as
  // well.
  ASSERT_TRUE(test::tapDamageChip(*row, "dmg-2"));
  ASSERT_TRUE(waitWithTimePassing([this] { return selectedImageId() == "i2" && selectedDamageId() == "dmg-2"; }));
  painted();
  // The chips are rebuilt for the live selection: look them up again.
  row = find("enlarged_tag_row");
  auto* chip = dynamic_cast<Gtk::Bin*>(test::findWidgetByName(*row, test::damageChipName(*row, "dmg-2")));
  ASSERT_TRUE(chip);
  auto* card = dynamic_cast<DecoratedBox*>(chip->get_child());
  ASSERT_TRUE(card);
  // The expected decoration is built from the current theme, so the check does not depend on
  // particular colours.
  EXPECT_EQ(card->decoration(), dec(ThemeStyleProvider::currentTheme()).cardSelected()) << "the live selection";
  EXPECT_TRUE(test::findWidgetByName(*row, test::damageChipName(*row, "dmg-2") + "_details"))
      << "the chips keep their own actions";
  auto* viewer = test::findWidgetAs<ImageViewer>(*window_, "enlarged_image_viewer");
  ASSERT_TRUE(viewer);
  ASSERT_TRUE(viewer->inputs().image);
  // The selection is i2 by now while the viewer still has i1: the tags follow the live state, but
  // the picture does not.
  EXPECT_EQ(viewer->inputs().image->id, "i1") << "the image it opened with";
}

TEST_F(DesktopWorkspaceLayoutTest, AScreenClosedWhileATagSwitchesTheImageDoesNothingMore) {
  showDetails();
  test::FakeHold held;
  // Registered after showDetails(), so the first load is answered as usual and only the request
  // made by the tap is held.
  backend_.on("GET", test::kDamageItemsPath, [held](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"damageItems":[]})", .hold = held};
  });
  tapChip("dmg-2");
  ASSERT_TRUE(runLoopUntil([&held] { return held.held() > 0; })) << "the image switch waits for its data";
  EXPECT_EQ(screen_->selectionType(), SelectionType::none);
  close();
  // Counted after closing but before the release, so a request caused by the late reply or by a
  // timer would raise the number.
  const std::size_t asked = backend_.requests().size();
  held.release();
  settle();
  // Moves the test clock on by a minute, so that work still scheduled for later would come due and
  // show up in the count.
  clock_.advance(std::chrono::seconds(60));
  settle();
  EXPECT_EQ(backend_.requests().size(), asked) << "nothing more is asked once the screen is gone";
}

TEST_F(DesktopWorkspaceLayoutTest, AScreenClosedWithTheEnlargedViewOpenTakesTheViewWithItAndLogsNothing) {
  showDetails();
  press("main_content_maximize");
  ASSERT_TRUE(runLoopUntil([this] { return shown("enlarged_main_content_dialog"); }));
  // The enlarged view is deliberately still open at this point, so closing the screen has to take
  // down both.
  EXPECT_TRUE(quietAfterClose());
}

}  // namespace
}  // namespace tessarel::desktop_workspace_layout_test
