// The long-text dialog in a real window, its rewrite against the fake backend on loopback.

#include "app/screens/assessments/widgets/line_item_views/edit_text_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/state/provider_container.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::edit_text_dialog_test {
namespace {

using Answer = platform::Future<std::optional<std::string>>;

// Checks the long-text dialog and the answer it hands back: the text as it stands after Save, or
// nullopt after Cancel, the close button or the loss of its window. open() shows the dialog and
// keeps its future in answer_; answer() runs the loop until that future completes. A rewrite only
// changes the text inside the dialog and leaves answer_ open until the user saves or leaves. The
// rewrite requests go to backend_, which can hold or fail them.
class EditTextDialogTest : public test::ProvidersTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  void open(int width, const std::string& title = "Edit Description", const std::string& text = "Water *stain*") {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    overlay_->add(*Gtk::make_managed<Gtk::Box>());
    window_->add(*overlay_);
    window_->show_all();
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*overlay_);
    // The text goes in as the initial content. The future is kept rather than awaited, since it
    // completes only when the dialog ends and the test still has to press its buttons.
    answer_.emplace(showEditTextDialog(*overlay_, container_, title, text));
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  EditTextDialog* dialog() { return test::findWidgetAs<EditTextDialog>(*window_, "edit_text_dialog"); }
  Gtk::TextView& field() { return *test::findWidgetAs<Gtk::TextView>(*window_, "edit_text_dialog_text"); }
  void press(const std::string& name) {
    test::findWidgetAs<Gtk::Button>(*window_, name)->clicked();
    test::pumpEvents();
  }
  // Moves the future out, so it can be called once after each open(); any isReady() check on
  // answer_ has to come before it.
  std::optional<std::string> answer() { return test::runUntilComplete(std::move(*answer_)); }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  std::optional<Answer> answer_;
};

TEST_F(EditTextDialogTest, AnUnchangedSaveHandsBackTheInitialTextAndCloses) {
  // Line breaks and a table row have to come back exactly as they went in, so the text may not be
  // reformatted on its way through the field.
  open(1280, "Edit Description", "Pine studs\n\n| a | b |");
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "edit_text_dialog_title")->get_text(), "Edit Description");
  EXPECT_NE(find("edit_text_dialog_icon_description"), nullptr);
  // The hint is always built and only hidden while there is text, whereas the close button does
  // not exist at this width.
  EXPECT_FALSE(find("edit_text_dialog_hint")->get_visible());
  EXPECT_EQ(find("edit_text_dialog_close"), nullptr);
  int width = 0;
  int height = 0;
  // This is the minimum size set on the field, not the size it was laid out with, so the check for
  // at least 15 * 14 = 210 pixels does not depend on the window.
  field().get_size_request(width, height);
  EXPECT_GE(height, 15 * 14);
  ASSERT_TRUE(test::saveScreenshot(*window_, "line_item_edit_text_dialog_1280"));
  press("edit_text_dialog_save");
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(answer(), std::optional<std::string>("Pine studs\n\n| a | b |"));
}

TEST_F(EditTextDialogTest, SaveHandsBackTheTextAsItStandsUntrimmed) {
  open(1280);
  EXPECT_EQ(dialog()->text(), "Water *stain*");
  ASSERT_TRUE(test::saveScreenshot(*window_, "edit_text_dialog_1280"));
  field().get_buffer()->set_text("  New text \n");
  press("edit_text_dialog_save");
  // Leading spaces and the final line break are kept: Save hands on the buffer without trimming
  // it.
  EXPECT_EQ(answer(), std::optional<std::string>("  New text \n"));
}

TEST_F(EditTextDialogTest, ABlankRewriteDoesNothingAndOtherTitlesTakeTheTextIcon) {
  // The icon depends on the title: "Edit Description" has its own and this title takes the general
  // one. The three spaces make the text blank without making it empty.
  open(767, "Edit Inclusions", "   ");
  EXPECT_NE(find("edit_text_dialog_icon_text"), nullptr);
  EXPECT_EQ(find("edit_text_dialog_icon_description"), nullptr);
  EXPECT_TRUE(find("edit_text_dialog_close")->get_visible());
  press("edit_text_dialog_rewrite");
  EXPECT_FALSE(dialog()->rewriting());
  // A blank text ends the rewrite before it starts, so the dialog never enters the waiting state
  // and sends nothing.
  EXPECT_TRUE(backend_.requests().empty());
  dialog()->setText("");
  EXPECT_TRUE(find("edit_text_dialog_hint")->get_visible());
  ASSERT_TRUE(test::saveScreenshot(*window_, "line_item_edit_text_dialog_767"));
  press("edit_text_dialog_cancel");
  EXPECT_EQ(dialog(), nullptr);
  // Cancel gives nullopt and not an empty string, so the opener can tell leaving the dialog from
  // saving an empty text.
  EXPECT_EQ(answer(), std::nullopt);
}

TEST_F(EditTextDialogTest, TheFullPageCloseButtonClosesWithNothing) {
  open(767, "Edit Explanation", "Water stain");
  ASSERT_TRUE(test::saveScreenshot(*window_, "edit_text_dialog_767"));
  // The close button is there at the narrow width and ends the dialog as Cancel does, with
  // nullopt.
  press("edit_text_dialog_close");
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(answer(), std::nullopt);
}

TEST_F(EditTextDialogTest, ARewriteDisablesEverythingAndPutsTheNewTextIn) {
  test::FakeHold held;
  backend_.on("POST", "/go-api/ai/rewrite", [held](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"rewrittenText":"Kiln-dried pine studs"})", .hold = held};
  });
  open(767, "Edit Description", " pine studs ");
  press("edit_text_dialog_rewrite");
  // True right after the click, before the backend has answered, so the checks below see the
  // dialog while it waits.
  ASSERT_TRUE(dialog()->rewriting());
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "edit_text_dialog_rewrite_label")->get_text(), "Rewriting...");
  for (const char* name : {"edit_text_dialog_text", "edit_text_dialog_close", "edit_text_dialog_cancel",
                           "edit_text_dialog_rewrite", "edit_text_dialog_save"}) {
    EXPECT_FALSE(find(name)->get_sensitive()) << name;
  }
  // Waits until the backend holds the request, so that requests() has a first entry to read.
  ASSERT_TRUE(test::runLoopUntil([&] { return held.held() == 1; }));
  // The text is trimmed for the request: " pine studs " goes out as "pine studs". Save, in
  // contrast, leaves the spaces alone.
  EXPECT_EQ(Json::parse(backend_.requests().front().body), Json::parse(R"({"text":"pine studs"})"));
  held.release();
  ASSERT_TRUE(test::runLoopUntil([&] { return !dialog()->rewriting(); }));
  EXPECT_EQ(dialog()->text(), "Kiln-dried pine studs");
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "edit_text_dialog_rewrite_label")->get_text(), "Rewrite by AI");
  EXPECT_TRUE(find("edit_text_dialog_save")->get_sensitive());
  EXPECT_TRUE(find("edit_text_dialog_close")->get_sensitive());
  // The rewrite puts its text into the field but does not finish the dialog; the answer waits for
  // Save.
  EXPECT_FALSE(answer_->isReady());
  press("edit_text_dialog_save");
  EXPECT_EQ(answer(), std::optional<std::string>("Kiln-dried pine studs"));
}

TEST_F(EditTextDialogTest, AFailedRewriteKeepsTheTextQuietly) {
  backend_.respond("POST", "/go-api/ai/rewrite", 500, R"({"message":"down"})");
  open(1280, "Edit Description", "pine studs");
  press("edit_text_dialog_rewrite");
  // The status 500 ends the waiting state just as a good answer does; otherwise the dialog would
  // stay disabled.
  ASSERT_TRUE(test::runLoopUntil([&] { return !dialog()->rewriting(); }));
  EXPECT_EQ(dialog()->text(), "pine studs");
  EXPECT_TRUE(field().get_sensitive());
  // A failed rewrite is no answer either: the dialog stays open with the old text, ready to be
  // edited.
  EXPECT_FALSE(answer_->isReady());
}

TEST_F(EditTextDialogTest, ClosingMidRewriteLeavesTheOpenerAlone) {
  test::FakeHold held;
  backend_.on("POST", "/go-api/ai/rewrite", [held](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"rewrittenText":"late"})", .hold = held};
  });
  open(1280, "Edit Description", "pine studs");
  press("edit_text_dialog_rewrite");
  ASSERT_TRUE(test::runLoopUntil([&] { return held.held() == 1; }));
  // Destroying the window takes the dialog away without a button being pressed, while the request
  // is still held.
  window_.reset();
  test::pumpEvents();
  held.release();
  // The future still completes, with nullopt, so an opener waiting for it is not left hanging; the
  // late rewrite does not become the answer.
  EXPECT_EQ(answer(), std::nullopt);
  test::pumpEvents();
  // The released answer has had its chance to arrive by now, and it has not led to a second
  // request.
  EXPECT_EQ(backend_.requests().size(), 1u);
}

}  // namespace
}  // namespace tessarel::edit_text_dialog_test
