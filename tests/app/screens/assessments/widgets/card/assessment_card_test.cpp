/*
 * Puts assessment cards into a real GTK window, opens their menus and dialogs with on-screen
 * clicks, and checks labels, toasts and what the backend holds afterwards. SetUp loads the
 * assessment through its provider and copies it; a test then calls host() to build the window
 * before it clicks anything, and pick() to choose a menu item. Dialogs are found by widget name,
 * and the delete callback reports into a list on the fixture. The theme belongs to the whole
 * screen, so the fixture resets it around each test.
 */
#include "app/screens/assessments/widgets/card/assessment_card.h"

#include <gtest/gtest.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/assessment_by_id_provider.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/user_role.h"
#include "shared/src/theme/theme_sheet_cache.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/toast.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel {
namespace {

// The tests also spell this id out inside widget names such as assessment_menu_asm-1001, so both
// have to change together.
constexpr const char* kId = "asm-1001";

// The demo account's own assessment on cards in a small host window over the development backend, clicked as a
// user clicks.
class AssessmentCardWindowTest : public test::SignedInWindowTest {
 protected:
  // Loads the assessment before any window exists, because host() builds the cards from
  // assessment_.
  void SetUp() override {
    test::SignedInWindowTest::SetUp();
    // A fatal failure or a skip in the base SetUp returns only from that function, so without this
    // check the load would run on a half-prepared fixture.
    if (HasFatalFailure() || IsSkipped()) return;
    using Value = platform::AsyncValue<std::shared_ptr<Assessment>>;
    // The callback does nothing; what matters is the subscription, held from before the load until
    // TearDown.
    watching_ = container_.listen(assessmentByIdProvider(kId), [](const Value*, const Value&) {});
    const auto loaded = test::runUntilComplete(container_.future(assessmentByIdProvider(kId)), test::kBound);
    ASSERT_TRUE(loaded);
    // A copy of its own lets a test change the assessment, as the failed-save test does with the
    // id, without touching the provider's value.
    assessment_ = std::make_shared<Assessment>(*loaded);
    static_cast<void>(ThemeStyleProvider::applyToScreen(ThemeInputs{}));
  }
  void TearDown() override {
    // A screenshot helper that stops at a failed assertion leaves its dark theme on the screen;
    // this reset keeps it from the next test.
    static_cast<void>(ThemeStyleProvider::applyToScreen(ThemeInputs{}));
    // The subscription is dropped while the base fixture is still up, before its TearDown runs.
    watching_ = {};
    test::SignedInWindowTest::TearDown();
  }

  // A grid card and a list row of the assessment, and a row of a copy that the user holds no role on, without a
  // description or an updated date.
  void host(int width) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    // As the application's root view does: toasts outlive the dialogs that show them.
    installToastHost(*overlay);
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    column->property_margin() = 16;
    // One options value serves all three cards and only viewMode changes between them: grid, list,
    // then none, which leaves the choice to the window's width.
    AssessmentCardOptions options{
        .onDelete = [this](std::shared_ptr<Assessment> deleted) { deleted_.push_back(deleted->id.value_or("")); },
        .viewMode = AssessmentsViewMode::grid};
    auto* grid = Gtk::make_managed<AssessmentCard>(container_, assessment_, options);
    // The height is at least 170 pixels; -1 leaves the width to the layout.
    grid->set_size_request(-1, 170);
    column->pack_start(*grid, Gtk::PACK_SHRINK);
    options.viewMode = AssessmentsViewMode::list;
    // Widget names are built from the id, so each copy needs its own; two cards of one id could
    // not be told apart by name.
    auto listed = std::make_shared<Assessment>(*assessment_);
    listed->id = std::string(kId) + "-row";
    column->pack_start(*Gtk::make_managed<AssessmentCard>(container_, listed, options), Gtk::PACK_SHRINK);
    auto stranger = std::make_shared<Assessment>(*assessment_);
    stranger->id = "asm-stranger";
    stranger->userRoles.clear();
    stranger->description.reset();
    stranger->updatedAt.reset();
    // The name goes as well, which makes the card fall back to "Unnamed Assessment".
    stranger->name.reset();
    options.viewMode.reset();
    column->pack_start(*Gtk::make_managed<AssessmentCard>(container_, stranger, options), Gtk::PACK_SHRINK);
    scroller->add(*column);
    overlay->add(*scroller);
    window_->add(*overlay);
    window_->show_all();
    // A click before the window has settled at its size is lost to the pointer's first crossing.
    resize(width);
  }
  // Waits until GTK has really given the window the new width, then drains pending events. A
  // failed assertion here returns only from this helper, and the caller goes on.
  void resize(int width) {
    window_->resize(width, 800);
    ASSERT_TRUE(test::runLoopUntil([&] { return window_->get_allocated_width() == width; }, test::kBound));
    // The result is ignored, so a main loop that does not fall idle fails nothing at this point.
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }
  std::string labelText(const std::string& name) {
    auto* label = findAs<Gtk::Label>(name);
    return label ? std::string(label->get_text()) : "<none>";
  }
  // The cast is to a reference, so a widget of another type throws std::bad_cast.
  AssessmentCard& card(const std::string& name) { return dynamic_cast<AssessmentCard&>(shown(name)); }
  // Names come in the menu's own order, so comparing the list checks the order of the items too.
  std::vector<std::string> menuItems(AssessmentCard& card) {
    std::vector<std::string> names;
    for (Gtk::Widget* item : card.menu().get_children()) names.push_back(item->get_name());
    return names;
  }
  // Opens the card's menu by the pointer and clicks the item of `value` in it.
  void pick(const std::string& cardName, const std::string& id, const std::string& value) {
    AssessmentCard& shownCard = card(cardName);
    ASSERT_TRUE(clickOnScreenUntil("assessment_menu_" + id, [&] { return shownCard.menu().get_mapped(); }));
    // For example, the value copy_id and the id asm-1001 give assessment_menu_copy_id_asm-1001.
    const std::string itemName = "assessment_menu_" + value + "_" + id;
    // The item is looked up in this card's own menu. The pick is over once the menu is unmapped;
    // what the item opens or starts is for the caller to wait for.
    ASSERT_TRUE(clickOnScreenUntil(
        [&]() -> Gtk::Widget& {
          for (Gtk::Widget* item : shownCard.menu().get_children()) {
            if (item->get_name() == itemName) return *item;
          }
          // The lambda returns a reference and has no null to give, so a missing item is reported
          // by throwing its name.
          throw std::runtime_error(itemName);
        },
        [&] { return !shownCard.menu().get_mapped(); }))
        << itemName;
  }
  // Saves four pictures, two widths in each of two themes, named like assessment_cards_600_dark.
  // The mark names the widget whose painted frame is awaited before each picture. Afterwards the
  // default theme and a width of 1280 are in force, whatever the width was before.
  void screenshotAtWidthsAndThemes(const std::string& name, const std::string& mark) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      ThemeInputs inputs;
      inputs.brightness = brightness;
      static_cast<void>(ThemeStyleProvider::applyToScreen(inputs));
      for (const int width : {1280, 600}) {
        resize(width);
        ASSERT_TRUE(test::waitForPaintedFrame(shown(mark)));
        EXPECT_TRUE(test::saveScreenshot(
            *window_, name + "_" + std::to_string(width) + (brightness == Brightness::dark ? "_dark" : "_light")));
      }
    }
    static_cast<void>(ThemeStyleProvider::applyToScreen(ThemeInputs{}));
    resize(1280);
  }

  platform::ProviderSubscription watching_;
  std::shared_ptr<Assessment> assessment_;
  // Ids handed to onDelete, in order and with repeats, so a second call for one click would show.
  std::vector<std::string> deleted_;
};

TEST_F(AssessmentCardWindowTest, CardsAndRowsShowTheAssessmentAndOfferMoreOnlyToItsOwner) {
  host(1280);
  shown("assessment_grid_asm-1001");
  shown("assessment_card_asm-1001-row");
  // Without a mode the stranger's assessment is a card on a wide window and a row below the mobile width.
  shown("assessment_grid_asm-stranger");
  EXPECT_EQ(labelText("assessment_title_asm-1001"), *assessment_->name);
  EXPECT_EQ(labelText("assessment_title_asm-stranger"), "Unnamed Assessment");
  EXPECT_EQ(labelText("assessment_description_asm-stranger"), "No description");
  // Without an updated date there is no date label at all, not an empty one.
  EXPECT_EQ(find("assessment_date_asm-stranger"), nullptr);
  // rfind with position 0 matches only at the start, so this is a prefix test that leaves the
  // owner's name open.
  EXPECT_EQ(labelText("assessment_owner_asm-1001").rfind("Owner: ", 0), 0U) << labelText("assessment_owner_asm-1001");
  EXPECT_EQ(labelText("assessment_type_pill_asm-1001_text"), "Damage");
  EXPECT_EQ(labelText("assessment_status_pill_asm-1001_text"), "Completed");
  EXPECT_NE(find("assessment_date_asm-1001"), nullptr);
  EXPECT_EQ(menuItems(card("assessment_grid_asm-1001")),
            (std::vector<std::string>{"assessment_menu_copy_id_asm-1001", "assessment_menu_edit_asm-1001",
                                      "assessment_menu_duplicate_asm-1001", "assessment_menu_archive_asm-1001",
                                      "assessment_menu_delete_asm-1001"}));
  EXPECT_EQ(menuItems(card("assessment_grid_asm-stranger")),
            std::vector<std::string>{"assessment_menu_copy_id_asm-stranger"});
  EXPECT_EQ(dynamic_cast<Gtk::Widget&>(shown("assessment_menu_asm-1001")).get_tooltip_text(), "Assessment actions");
  screenshotAtWidthsAndThemes("assessment_cards", "assessment_card_asm-1001-row");
  resize(600);
  // The card without a mode changes its name from assessment_grid_ to assessment_card_ when it
  // turns into a row, so the new name shows that the switch has happened.
  ASSERT_TRUE(test::runLoopUntil([&] { return find("assessment_card_asm-stranger") != nullptr; }, test::kBound));
  // Below 700 the row shows its date on an "Updated" line.
  EXPECT_EQ(labelText("assessment_date_asm-1001-row").rfind("Updated ", 0), 0U);
}

TEST_F(AssessmentCardWindowTest, TheIdIsCopiedAndAConfirmedArchivePatchesTheStatus) {
  host(1280);
  pick("assessment_grid_asm-1001", kId, "copy_id");
  EXPECT_TRUE(test::runLoopUntil([&] { return toasted("Assessment ID copied: asm-1001"); }, test::kBound));
  pick("assessment_grid_asm-1001", kId, "archive");
  // Cancelling has to close the question before the menu is used again for the confirmed run.
  ASSERT_TRUE(clickOnScreenUntil("archive_assessment_cancel", [&] { return !find("archive_assessment_card"); }));
  pick("assessment_grid_asm-1001", kId, "archive");
  EXPECT_NE(labelText("archive_assessment_message").find("Property: " + *assessment_->name), std::string::npos);
  ASSERT_TRUE(clickOnScreenUntil("archive_assessment_confirm", [&] { return toasted("Assessment archived"); }));
  // Without this the future could still give the assessment loaded in SetUp; invalidating it
  // forces a new read, which shows the status the backend stored.
  container_.invalidate(assessmentByIdProvider(kId));
  const auto reread = test::runUntilComplete(container_.future(assessmentByIdProvider(kId)), test::kBound);
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->status, ProcessingStatus(ProcessingStatus::archived));
}

TEST_F(AssessmentCardWindowTest, OnlyAConfirmedDeleteReachesTheOwner) {
  host(1280);
  pick("assessment_grid_asm-1001", kId, "delete");
  EXPECT_NE(labelText("delete_assessment_message").find("Assessment ID: #asm-1001"), std::string::npos);
  ASSERT_TRUE(clickOnScreenUntil("delete_assessment_cancel", [&] { return !find("delete_assessment_card"); }));
  // The host's callback only records the id, so an empty list means that cancelling did not reach
  // it.
  EXPECT_TRUE(deleted_.empty());
  pick("assessment_grid_asm-1001", kId, "delete");
  ASSERT_TRUE(clickOnScreenUntil("delete_assessment_confirm", [&] { return !deleted_.empty(); }));
  EXPECT_EQ(deleted_, std::vector<std::string>{kId});
}

TEST_F(AssessmentCardWindowTest, TheDuplicateQuestionSendsNothingOnCancelAndClosesItsProgressAfterACopy) {
  host(1280);
  pick("assessment_grid_asm-1001", kId, "duplicate");
  shown("duplicate_assessment_dialog");
  screenshotAtWidthsAndThemes("duplicate_assessment_dialog", "duplicate_assessment_dialog");
  ASSERT_TRUE(
      clickOnScreenUntil("duplicate_assessment_dialog_cancel", [&] { return !find("duplicate_assessment_dialog"); }));
  EXPECT_EQ(find("duplicate_assessment_progress_card"), nullptr);
  pick("assessment_grid_asm-1001", kId, "duplicate");
  // The dialog owns this check button, so the pointer must not be used once the dialog has been
  // confirmed and is gone.
  auto* box = findAs<Gtk::CheckButton>("duplicate_assessment_dialog_copy_line_items");
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->get_active());
  ASSERT_TRUE(clickOnScreenUntil("duplicate_assessment_dialog_copy_line_items", [&] { return box->get_active(); }));
  ASSERT_TRUE(
      clickOnScreenUntil("duplicate_assessment_dialog_confirm", [&] { return !find("duplicate_assessment_dialog"); }));
  // Whatever the backend answers, the progress goes and the outcome is told.
  ASSERT_TRUE(test::runLoopUntil(
      [&] {
        return !find("duplicate_assessment_progress_card") &&
               (toasted("Assessment duplicated successfully") || toasted("Error duplicating assessment: "));
      },
      test::kBound));
  // Exactly one of the two outcomes may be told: both toasts or neither would make the sides
  // equal.
  EXPECT_NE(toasted("Assessment duplicated successfully"), toasted("Error duplicating assessment: "));
}

TEST_F(AssessmentCardWindowTest, TheEditDialogKeepsAnUnknownWeatherAndClosesOnASaveWithoutChanges) {
  host(1280);
  pick("assessment_grid_asm-1001", kId, "edit");
  shown("edit_assessment_dialog");
  auto* weather = findAs<Gtk::ComboBoxText>("edit_assessment_weather");
  ASSERT_NE(weather, nullptr);
  // A combo box without a matching entry has an empty active id, so this fails if the stored
  // weather is not among the entries.
  EXPECT_EQ(std::string(weather->get_active_id()), *assessment_->weather);
  EXPECT_EQ(std::string(findAs<Gtk::ComboBoxText>("edit_assessment_category")->get_active_id()), "DAMAGEASSESSMENT");
  // In a window 1280 wide the dialog keeps to at most 600 pixels.
  EXPECT_LE(shown("edit_assessment_dialog").get_allocated_width(), 600);
  screenshotAtWidthsAndThemes("edit_assessment_dialog", "edit_assessment_dialog");
  auto* name = findAs<Gtk::Entry>("edit_assessment_name");
  ASSERT_NE(name, nullptr);
  // Two spaces are not an empty string, yet both the rewrite and the save must treat them as no
  // name.
  name->set_text("  ");
  ASSERT_TRUE(clickOnScreenUntil("edit_assessment_name_rewrite",
                                 [&] { return toasted("Please enter some text before using AI rewrite"); }));
  // The error appears inside the dialog, which stays open; the name entry is used again below.
  ASSERT_TRUE(clickOnScreenUntil("edit_assessment_save", [&] { return laidOut("edit_assessment_name_error"); }));
  EXPECT_EQ(labelText("edit_assessment_name_error"), "Assessment name is required");
  // With the loaded name back, the form equals the stored assessment, and saving it still closes
  // the dialog and reports success.
  name->set_text(*assessment_->name);
  ASSERT_TRUE(clickOnScreenUntil("edit_assessment_save", [&] { return !find("edit_assessment_dialog"); }));
  EXPECT_TRUE(test::runLoopUntil([&] { return toasted("Assessment updated successfully"); }, test::kBound));
}

TEST_F(AssessmentCardWindowTest, OnAMobileWidthTheEditDialogIsAPage) {
  host(600);
  resize(600);
  // This card has a fixed grid mode, so it keeps its grid name even at the mobile width.
  pick("assessment_grid_asm-1001", kId, "edit");
  Gtk::Widget& page = shown("edit_assessment_dialog");
  EXPECT_EQ(page.get_allocated_width(), 600);
  ASSERT_TRUE(clickOnScreenUntil("edit_assessment_close", [&] { return !find("edit_assessment_dialog"); }));
}

TEST_F(AssessmentCardWindowTest, AFailedSaveKeepsTheDialogAndWhatWasTyped) {
  // The backend knows no assessment of this id, so its PATCH is refused.
  assessment_->id = "asm-missing";
  host(1280);
  pick("assessment_grid_asm-missing", "asm-missing", "edit");
  auto* name = dynamic_cast<Gtk::Entry*>(&shown("edit_assessment_name"));
  auto* rate = findAs<Gtk::Entry>("tax_rate_field");
  ASSERT_NE(name, nullptr);
  ASSERT_NE(rate, nullptr);
  name->set_text("Renamed hall");
  // The upper bound is exclusive, so 100 is the smallest whole number refused. The dialog stays
  // open, and 15.5 then passes the check and lets the request reach the backend.
  rate->set_text("100");
  ASSERT_TRUE(clickOnScreenUntil("edit_assessment_save",
                                 [&] { return toasted("Tax rate must be at least 0 and less than 100.0"); }));
  rate->set_text("15.5");
  ASSERT_TRUE(clickOnScreenUntil("edit_assessment_save", [&] { return toasted("Error updating assessment: "); }));
  // This must hold before the next lines read name and rate, which live inside the dialog.
  ASSERT_NE(find("edit_assessment_dialog"), nullptr);
  EXPECT_EQ(std::string(name->get_text()), "Renamed hall");
  EXPECT_EQ(std::string(rate->get_text()), "15.5");
  // The save button has to become usable again, or the user could not retry after the refusal.
  EXPECT_TRUE(test::runLoopUntil([&] { return shown("edit_assessment_save").is_sensitive(); }, test::kBound));
}

}  // namespace
}  // namespace tessarel
