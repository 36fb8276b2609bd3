// The details view's text dialog in a real window, its rewrite against the fake backend on loopback.

#include "app/screens/assessments/widgets/line_item_views/line_item_edit_text_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// Opens the dialog over an overlay in a real window, presses its buttons by widget name, and
// watches three outcomes: the text handed to the save callback, the requests the fake backend
// received, and whether the dialog is still in the window. open() must come first in a case,
// because the lookups all go through window_. Rewrites are asynchronous, so those cases either run
// the loop until rewriting() ends or hold the answer back to look at the busy state.
class LineItemEditTextDialogTest : public test::ProvidersTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    // The window goes while the base fixture's container and backend still exist, and pumping lets
    // GTK finish the teardown before they are destroyed.
    window_.reset();
    test::pumpEvents();
  }

  // Shows a plain window and waits for it to paint before the dialog is put on the overlay, then
  // waits again so that sizes and visibility can be read as soon as this returns.
  void open(int width, const std::string& title, const std::string& text) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    overlay_->add(*Gtk::make_managed<Gtk::Box>());
    window_->add(*overlay_);
    window_->show_all();
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*overlay_);
    showLineItemEditTextDialog(*overlay_, container_, title, text,
                               [this](const std::string& saved) { saved_.push_back(saved); });
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  // Null once the dialog has closed, which is how the cases detect closing. It needs a live
  // window_.
  LineItemEditTextDialog* dialog() {
    return test::findWidgetAs<LineItemEditTextDialog>(*window_, "line_item_edit_text_dialog");
  }
  void press(const std::string& name) {
    test::findWidgetAs<Gtk::Button>(*window_, name)->clicked();
    test::pumpEvents();
  }

  std::unique_ptr<Gtk::Window> window_;
  // Owned by the window through make_managed, so it dangles once window_ is reset.
  Gtk::Overlay* overlay_ = nullptr;
  std::vector<std::string> saved_;
};

TEST_F(LineItemEditTextDialogTest, AnUnchangedSavePassesTheInitialTextAndCloses) {
  open(1280, "Edit Description", "Pine studs\n\n| a | b |");
  // Checked with ASSERT because the later lookups by name would dereference null without a dialog.
  ASSERT_NE(dialog(), nullptr);
  EXPECT_NE(find("line_item_edit_text_icon_description"), nullptr);
  EXPECT_FALSE(find("line_item_edit_text_hint")->get_visible());
  int width = 0;
  int height = 0;
  find("line_item_edit_text_field")->get_size_request(width, height);
  EXPECT_GE(height, 15 * 14);
  ASSERT_TRUE(test::saveScreenshot(*window_, "line_item_edit_text_dialog_1280"));
  press("line_item_edit_text_save");
  // The blank line and the pipes must come back unchanged: saving does not trim or reformat the
  // text.
  EXPECT_EQ(saved_, std::vector<std::string>{"Pine studs\n\n| a | b |"});
  EXPECT_EQ(dialog(), nullptr);
}

TEST_F(LineItemEditTextDialogTest, ABlankRewriteDoesNothingAndOtherTitlesTakeTheTextIcon) {
  open(767, "Edit Inclusions", "   ");
  EXPECT_NE(find("line_item_edit_text_icon_text"), nullptr);
  EXPECT_TRUE(find("line_item_edit_text_close")->get_visible());
  // The text is three spaces, so the press must neither enter the rewriting state nor reach the
  // backend.
  press("line_item_edit_text_rewrite");
  EXPECT_FALSE(dialog()->rewriting());
  EXPECT_TRUE(backend_.requests().empty());
  // The hint is looked for only after the text is made truly empty.
  dialog()->setText("");
  EXPECT_TRUE(find("line_item_edit_text_hint")->get_visible());
  ASSERT_TRUE(test::saveScreenshot(*window_, "line_item_edit_text_dialog_767"));
  press("line_item_edit_text_cancel");
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_TRUE(saved_.empty());
}

TEST_F(LineItemEditTextDialogTest, ARewriteDisablesEverythingAndPutsTheNewTextIn) {
  test::FakeHold held;
  // The handler keeps a copy of held, so the response waits until the test releases it. Without
  // the hold the answer could arrive before the disabled controls are checked.
  backend_.on("POST", "/go-api/ai/rewrite", [held](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"rewrittenText":"Kiln-dried pine studs"})", .hold = held};
  });
  open(1280, "Edit Description", " pine studs ");
  press("line_item_edit_text_rewrite");
  ASSERT_TRUE(dialog()->rewriting());
  for (const char* name : {"line_item_edit_text_field", "line_item_edit_text_cancel", "line_item_edit_text_rewrite",
                           "line_item_edit_text_save"}) {
    EXPECT_FALSE(find(name)->get_sensitive()) << name;
  }
  // rewriting() turns true on the press, but the request reaches the backend later, so its body
  // can be read only after this wait.
  ASSERT_TRUE(test::runLoopUntil([&] { return !backend_.requests().empty(); }));
  // The field holds the text with a space at each end, and the request carries it trimmed.
  EXPECT_EQ(Json::parse(backend_.requests().front().body), Json::parse(R"({"text":"pine studs"})"));
  held.release();
  ASSERT_TRUE(test::runLoopUntil([&] { return !dialog()->rewriting(); }));
  EXPECT_EQ(dialog()->text(), "Kiln-dried pine studs");
  EXPECT_TRUE(find("line_item_edit_text_save")->get_sensitive());
}

TEST_F(LineItemEditTextDialogTest, AFailedRewriteKeepsTheTextQuietly) {
  // A 500 answer ends the rewriting state as a success does, but leaves the text as it was and
  // makes the field usable again.
  backend_.respond("POST", "/go-api/ai/rewrite", 500, R"({"message":"down"})");
  open(1280, "Edit Description", "pine studs");
  press("line_item_edit_text_rewrite");
  ASSERT_TRUE(test::runLoopUntil([&] { return !dialog()->rewriting(); }));
  EXPECT_EQ(dialog()->text(), "pine studs");
  EXPECT_TRUE(find("line_item_edit_text_field")->get_sensitive());
}

TEST_F(LineItemEditTextDialogTest, ClosingMidRewriteDropsTheAnswer) {
  test::FakeHold held;
  backend_.on("POST", "/go-api/ai/rewrite", [held](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"rewrittenText":"late"})", .hold = held};
  });
  open(1280, "Edit Description", "pine studs");
  press("line_item_edit_text_rewrite");
  // Waiting for the request makes sure the call is truly in flight when the window goes.
  ASSERT_TRUE(test::runLoopUntil([&] { return !backend_.requests().empty(); }));
  // Destroys the dialog with its answer still held. From here on find() and dialog() must not be
  // called, as both dereference window_.
  window_.reset();
  test::pumpEvents();
  // The late answer is let go with no dialog left to take it. Pumping gives its continuation a
  // chance to run, and it must not touch the dead widgets or save anything.
  held.release();
  test::pumpEvents();
  EXPECT_EQ(backend_.requests().size(), 1u);
  EXPECT_TRUE(saved_.empty());
}

}  // namespace
}  // namespace tessarel
