// "Edit Image Metadata" in a real window, saving against the fake backend on loopback.

#include "app/screens/assessments/widgets/image_views/edit_image_metadata_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/widgets/busy_button.h"
#include "tests/app/screens/assessments/widgets/image_views/image_views_test_support.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::edit_image_metadata_dialog_test {
namespace {

// Ends in the id that image() gives its record, so a save for any other id would miss the handler.
constexpr const char* kImagePath = "/go-api/assessment-images/i1";

// Opens the dialog over an overlay and follows a save from end to end: the button sends a PATCH to
// the fake backend, the reply goes through the dialog's callback, and the updated image lands in
// updated_. The container and the backend come from the base fixture.
class EditImageMetadataDialogTest : public test::ProvidersTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  // Pumping after the window is gone lets pending work finish while the fixture, which the
  // dialog's callback points to, still exists.
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  // The description stays unset, so a test that doesn't type one expects null for it in the
  // request.
  static std::shared_ptr<AssessmentImage> image(std::optional<std::string> name = "Front wall") {
    auto stored = std::make_shared<AssessmentImage>();
    stored->id = "i1";
    stored->name = std::move(name);
    stored->location = "Kitchen";
    return stored;
  }
  void open(std::shared_ptr<const AssessmentImage> shown) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 900);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    overlay_->add(*Gtk::make_managed<Gtk::Box>());
    window_->add(*overlay_);
    window_->show_all();
    test::pumpEvents();
    // The callback captures the fixture and collects each updated image, so an empty updated_
    // means that no save was reported.
    showEditImageMetadataDialog(*overlay_, container_, std::move(shown),
                                [this](AssessmentImage updated) { updated_.push_back(std::move(updated)); });
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  EditImageMetadataDialog* dialog() {
    return test::findWidgetAs<EditImageMetadataDialog>(*window_, "edit_image_metadata_dialog");
  }
  // Adds the prefix shared by the dialog's widget names. The result is dereferenced even after a
  // failed expectation, so use it only for widgets that must exist and look up the others by
  // pointer.
  template <class T>
  T& get(const std::string& suffix) {
    T* widget = test::findWidgetAs<T>(*window_, "edit_image_metadata_dialog_" + suffix);
    EXPECT_NE(widget, nullptr) << suffix;
    return *widget;
  }
  Gtk::Entry& entry(const std::string& suffix) { return get<Gtk::Entry>(suffix); }
  std::string text(const std::string& suffix) { return get<Gtk::Label>(suffix).get_text(); }
  // Sets the reply to the PATCH. With 200 it echoes the request body plus the id, so the updated
  // image shows what was really sent; another status returns an error body. A hold keeps the reply
  // back until the test releases it, and the handler's copy works together with the test's own.
  void answer(std::optional<test::FakeHold> hold = std::nullopt, int status = 200) {
    backend_.on("PATCH", kImagePath, [hold, status](const test::FakeRequest& request) {
      Json stored = Json::parse(request.body);
      stored["id"] = "i1";
      return test::FakeResponse{
          .status = status, .body = status == 200 ? stored.dump() : R"({"error":"locked"})", .hold = hold};
    });
  }
  std::string sentBody() {
    // Searches from the newest request back, so after several saves the last body is returned, and
    // an empty string if there was none.
    for (auto request = backend_.requests().rbegin(); request != backend_.requests().rend(); ++request) {
      if (request->method == "PATCH" && request->path == kImagePath) return request->body;
    }
    return "";
  }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  std::vector<AssessmentImage> updated_;
};

TEST_F(EditImageMetadataDialogTest, ItOpensWithTheImagesFieldsAndAPreviewOnlyWithAStoredUrl) {
  open(image());
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(text("title"), "Edit Image Metadata");
  EXPECT_EQ(entry("name").get_text(), "Front wall");
  EXPECT_EQ(entry("name").get_placeholder_text(), "Enter a descriptive name for this image");
  // "Front wall" has 10 characters, spaces included, and "Kitchen" below has 7.
  EXPECT_EQ(text("name_counter"), "10/100");
  EXPECT_EQ(entry("location").get_text(), "Kitchen");
  EXPECT_EQ(entry("location").get_placeholder_text(), "Enter or select location");
  EXPECT_EQ(text("location_counter"), "7/50");
  EXPECT_EQ(text("description_label"), "Describe the task");
  EXPECT_EQ(text("description_hint"), "What do you want to do");
  // The first image has no stored file, so there is nothing to preview.
  EXPECT_EQ(test::findWidgetByName(*window_, "edit_image_metadata_dialog_preview"), nullptr);
  window_.reset();

  auto withFile = image();
  withFile->image = std::make_shared<S3Object>("s1", "bucket", "photos/front.jpg");
  withFile->image->url = "https://bucket.example/photos/front.jpg";
  open(withFile);
  EXPECT_NE(test::findWidgetByName(*window_, "edit_image_metadata_dialog_preview"), nullptr);
}

TEST_F(EditImageMetadataDialogTest, RoomSuggestsItsSevenRoomsAndAChosenPresetIsSentWithBlanksAsNull) {
  answer();
  open(image());
  entry("location").set_text("ROOM");
  // The match ignores case and looks anywhere in the name, so "ROOM" also finds "Bathroom" and
  // "Bedroom".
  EXPECT_EQ(dialog()->suggestions(), (std::vector<std::string>{"Living Room", "Master Bedroom", "Bedroom", "Bathroom",
                                                               "Dining Room", "Rumpus Room", "Sun Room"}));
  // The chosen room doesn't contain the typed "ROOM"; choosing replaces the text whatever the
  // filter was.
  dialog()->chooseLocation("Walk-in Pantry");
  EXPECT_EQ(entry("location").get_text(), "Walk-in Pantry");
  EXPECT_FALSE(dialog()->suggestionsShown()) << "a chosen room shuts the list";
  // A name of spaces only is trimmed to nothing and sent as null, just like the description that
  // was never filled in.
  entry("name").set_text("   ");
  get<Gtk::Button>("save").clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return !updated_.empty(); }));
  // Compared as a whole string, so the order of the keys counts, and blank fields must be present
  // as null rather than left out.
  EXPECT_EQ(sentBody(), R"({"name":null,"description":null,"location":"Walk-in Pantry"})");
  EXPECT_EQ(updated_[0].location, "Walk-in Pantry");
  // The callback can run before the dialog is removed, so the loop gets a turn before the lookup.
  test::pumpEvents();
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(test::toastTexts(*window_), std::vector<std::string>{"Image metadata updated successfully"});
}

TEST_F(EditImageMetadataDialogTest, TheLocationsListOpensUnderItBoundedToFourHundredByTwoHundredAndEnterTakesTheRow) {
  open(image());
  // Opened directly: the parallel window tests share one display, so the field's focus is not this test's to keep.
  entry("location").set_text("");
  // An empty field filters nothing out, so the list holds every room, rows 0 to 22.
  dialog()->showSuggestions();
  ASSERT_TRUE(dialog()->suggestionsShown());
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  Gtk::ScrolledWindow& list = dialog()->suggestionScroller();
  EXPECT_LE(list.get_allocated_width(), 400);
  EXPECT_LE(list.get_allocated_height(), 200);
  EXPECT_GT(list.get_allocated_height(), 0);
  // An upper bound above the page size means that the content is taller than the visible part.
  EXPECT_GT(list.get_vadjustment()->get_upper(), list.get_vadjustment()->get_page_size()) << "all 23 rooms, scrolling";
  EXPECT_TRUE(test::findWidgetByName(*window_, "edit_image_metadata_dialog_suggestion_22"));
  EXPECT_TRUE(test::saveScreenshot(*window_, "edit_image_metadata_dialog.png"));

  entry("location").set_text("room");
  dialog()->showSuggestions();
  EXPECT_TRUE(dialog()->suggestionsShown());
  EXPECT_EQ(dialog()->highlightedSuggestion(), std::nullopt) << "nothing is highlighted before an arrow key";
  const auto press = [&](guint key) { return test::pressKey(entry("location"), key); };
  // The first Down highlights "Living Room", the first match for "room", and the second moves on
  // to "Master Bedroom".
  EXPECT_TRUE(press(GDK_KEY_Down));
  EXPECT_TRUE(press(GDK_KEY_Down));
  EXPECT_EQ(dialog()->highlightedSuggestion(), "Master Bedroom");
  EXPECT_TRUE(press(GDK_KEY_Return));
  EXPECT_EQ(entry("location").get_text(), "Master Bedroom");
  EXPECT_FALSE(dialog()->suggestionsShown());

  entry("location").set_text("no such room here");
  // The text contains "room", but no room name contains the whole text. The search runs in that
  // direction only.
  dialog()->showSuggestions();
  EXPECT_FALSE(dialog()->suggestionsShown()) << "nothing matches: no list";
}

TEST_F(EditImageMetadataDialogTest, AHundredCharactersAreAcceptedAndALongerStoredNameIsRefused) {
  answer();
  const std::string longest(100, 'a');
  // 102 characters, two over the limit. The entry must not cut a stored name short, so the length
  // is checked on saving.
  open(image(longest + "bc"));
  EXPECT_EQ(entry("name").get_text(), longest + "bc") << "a stored name opens whole";
  get<Gtk::Button>("save").clicked();
  test::pumpEvents();
  EXPECT_TRUE(get<Gtk::Label>("name_error").get_visible());
  EXPECT_EQ(text("name_error"), "Name must be 100 characters or less");
  // The refusal happens before anything is sent.
  EXPECT_TRUE(backend_.requests().empty());
  // Exactly 100 characters pass, so the limit is inclusive.
  entry("name").set_text(longest);
  entry("location").set_text("   ");
  // Outer spaces are trimmed from the description, while the location of spaces only becomes null.
  get<Gtk::TextView>("description").get_buffer()->set_text("  Patch the crack  ");
  get<Gtk::Button>("save").clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return !updated_.empty(); }));
  EXPECT_EQ(sentBody(), R"({"name":")" + longest + R"(","description":"Patch the crack","location":null})");
  EXPECT_EQ(test::toastTexts(*window_), std::vector<std::string>{"Image metadata updated successfully"});
}

TEST_F(EditImageMetadataDialogTest, WhileSavingBothButtonsWaitAndAFailureKeepsTheInput) {
  test::FakeHold hold;
  answer(hold, 409);
  open(image());
  entry("name").set_text("Back wall");
  get<Gtk::Button>("save").clicked();
  // One held reply means that the request has reached the backend and is waiting there, so the
  // saving state can be inspected without a race.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  EXPECT_TRUE(dialog()->saving());
  EXPECT_TRUE(get<BusyButton>("save").busy());
  EXPECT_FALSE(get<Gtk::Button>("cancel").get_sensitive());
  // clicked() emits the signal even on an insensitive button, so this checks that the dialog
  // itself ignores a cancel while it is saving.
  get<Gtk::Button>("cancel").clicked();
  test::pumpEvents();
  EXPECT_NE(dialog(), nullptr);
  hold.release();
  // A failure must leave the dialog open, because the condition looks it up again on each pass.
  ASSERT_TRUE(test::runLoopUntil([&] { return !dialog()->saving(); }));
  const std::vector<std::string> toasts = test::toastTexts(*window_);
  ASSERT_EQ(toasts.size(), 1U);
  // rfind from position 0 tests for a prefix; the detail after the colon is left open.
  EXPECT_EQ(toasts[0].rfind("Failed to update metadata: ", 0), 0U) << toasts[0];
  EXPECT_EQ(entry("name").get_text(), "Back wall");
  EXPECT_TRUE(get<Gtk::Button>("cancel").get_sensitive());
  EXPECT_TRUE(updated_.empty());
  // Once the save has failed, cancel works again and closes the dialog.
  get<Gtk::Button>("cancel").clicked();
  test::pumpEvents();
  EXPECT_EQ(dialog(), nullptr);
}

TEST_F(EditImageMetadataDialogTest, AWindowGoneWhileSavingTellsAndShowsNothing) {
  test::FakeHold hold;
  answer(hold);
  open(image());
  get<Gtk::Button>("save").clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  // The window and its dialog go while the PATCH is still held, so the reply will find no dialog
  // to update.
  window_.reset();
  test::pumpEvents();
  // Counted after the window has gone, so that only messages caused by the late reply can change
  // it.
  const std::size_t logs = loggedMessages().size();
  hold.release();
  // No visible result marks the arrival of the reply, so the loop runs until nothing is pending.
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_TRUE(updated_.empty());
  // Still one request: the lost dialog must not lead to a second save.
  EXPECT_EQ(backend_.requests().size(), 1U);
  EXPECT_EQ(loggedMessages().size(), logs);
}

}  // namespace
}  // namespace tessarel::edit_image_metadata_dialog_test
