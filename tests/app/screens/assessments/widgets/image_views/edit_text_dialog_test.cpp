/*
 * Drives the edit-text dialog in a real GTK window. The helper open() builds and paints the
 * window, starts showEditTextDialog on its overlay and keeps the returned future in answer_. A
 * test then finds widgets by name, presses them and reads the future: the text after a save,
 * nullopt when the dialog is closed or its window goes away. Rewrite requests reach the fake
 * backend, where a FakeHold keeps the reply back so that the state in between can be checked.
 */
#include "app/screens/assessments/widgets/image_views/edit_text_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>

#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

using Answer = platform::Future<std::optional<std::string>>;

class EditTextDialogTest : public test::ProvidersTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    // The overlay belongs to this window, so dropping the window ends a dialog that is still up.
    // The pump afterwards runs what the destruction queued while the fixture's members still
    // exist.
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
    // Started once the overlay has been shown and painted, so the dialog opens over a widget that
    // has its size. The future is stored and not awaited here, because it completes when the
    // dialog closes.
    answer_.emplace(showEditTextDialog(*overlay_, container_, title, text));
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  Gtk::TextView& field() { return *test::findWidgetAs<Gtk::TextView>(*window_, "edit_text_dialog_text"); }
  std::string fieldText() { return field().get_buffer()->get_text().raw(); }
  Gtk::Button& button(const std::string& name) { return *test::findWidgetAs<Gtk::Button>(*window_, name); }
  void press(const std::string& name) {
    button(name).clicked();
    test::pumpEvents();
  }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  std::optional<Answer> answer_;
};

TEST_F(EditTextDialogTest, SaveHandsBackTheTextAsItStands) {
  open(1280);
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "edit_text_dialog_title")->get_text(), "Edit Description");
  EXPECT_EQ(fieldText(), "Water *stain*");
  EXPECT_EQ(test::findWidgetByName(*window_, "edit_text_dialog_close"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "edit_text_dialog_1280"));
  // The outer spaces and the newline show that saving does not trim the text.
  field().get_buffer()->set_text("  New text \n");
  press("edit_text_dialog_save");
  EXPECT_EQ(test::runUntilComplete(std::move(*answer_)), std::optional<std::string>("  New text \n"));
}

TEST_F(EditTextDialogTest, ABlankTextIsNotRewrittenAndTheFullPageClosesWithNothing) {
  open(767, "Edit Explanation", "   ");
  ASSERT_TRUE(test::saveScreenshot(*window_, "edit_text_dialog_767"));
  press("edit_text_dialog_rewrite");
  // Three spaces count as blank, so the press sends no request.
  EXPECT_TRUE(backend_.requests().empty());
  press("edit_text_dialog_close");
  EXPECT_EQ(test::runUntilComplete(std::move(*answer_)), std::nullopt);
}

TEST_F(EditTextDialogTest, ARewriteDisablesEverythingAndReplacesTheText) {
  test::FakeHold held;
  // The handler keeps its own copy of held, yet the test counts and releases through the local
  // one, so copies have to share one state.
  backend_.on("POST", "/go-api/ai/rewrite", [held](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"rewrittenText":"Water stain on the ceiling."})", .hold = held};
  });
  open(1280);
  press("edit_text_dialog_rewrite");
  // Once the reply is being held, the request is surely in flight, and the disabled state can be
  // checked without a race.
  ASSERT_TRUE(test::runLoopUntil([&] { return held.held() == 1; }));
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "edit_text_dialog_rewrite_label")->get_text(), "Rewriting...");
  for (const char* name : {"edit_text_dialog_cancel", "edit_text_dialog_rewrite", "edit_text_dialog_save"}) {
    EXPECT_FALSE(button(name).get_sensitive()) << name;
  }
  EXPECT_FALSE(field().get_sensitive());
  held.release();
  ASSERT_TRUE(test::runLoopUntil([&] { return fieldText() == "Water stain on the ceiling."; }));
  EXPECT_TRUE(button("edit_text_dialog_save").get_sensitive());
  EXPECT_FALSE(answer_->isReady());
  press("edit_text_dialog_save");
  EXPECT_EQ(test::runUntilComplete(std::move(*answer_)), std::optional<std::string>("Water stain on the ceiling."));
}

TEST_F(EditTextDialogTest, ClosingDuringARewriteLeavesTheOpenerAlone) {
  test::FakeHold held;
  backend_.on("POST", "/go-api/ai/rewrite", [held](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"rewrittenText":"Late"})", .hold = held};
  });
  open(1280);
  press("edit_text_dialog_rewrite");
  ASSERT_TRUE(test::runLoopUntil([&] { return held.held() == 1; }));
  // The window goes while the reply is still held, so "Late" arrives after the dialog is gone. The
  // future must then give nullopt, not the late text.
  window_.reset();
  test::pumpEvents();
  held.release();
  EXPECT_EQ(test::runUntilComplete(std::move(*answer_)), std::nullopt);
  test::pumpEvents();
}

}  // namespace
}  // namespace tessarel
