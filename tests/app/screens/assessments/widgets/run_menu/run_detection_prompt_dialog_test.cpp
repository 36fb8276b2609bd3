// The run prompt dialog in a real window's overlay: what each way of closing it gives.

#include "app/screens/assessments/widgets/run_menu/run_detection_prompt_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

class RunDetectionPromptDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    overlay_.add(page_);
    window_.add(overlay_);
    window_.set_default_size(900, 600);
    window_.show_all();
    // The overlay gets its size on a later turn of the loop, so the dialog is not opened until the
    // window is laid out at full width.
    ASSERT_TRUE(test::runLoopUntil([this] { return overlay_.get_allocated_width() == 900; }));
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(window_, name); }
  // Returns while the dialog is still open. The future completes when the dialog closes, so each
  // test ends by closing it and waiting for the answer.
  platform::Future<std::optional<std::string>> open() {
    platform::Future<std::optional<std::string>> answer = RunDetectionPromptDialog::show(page_);
    test::pumpEvents();
    return answer;
  }
  // Replaces the whole text instead of adding to it, then lets pending events run so that the
  // counter can be read straight afterwards.
  void type(const std::string& text) {
    test::findWidgetAs<Gtk::TextView>(window_, "run_prompt_field")->get_buffer()->set_text(text);
    test::pumpEvents();
  }
  void press(const std::string& name) {
    test::findWidgetAs<Gtk::Button>(window_, name)->clicked();
    test::pumpEvents();
  }
  std::string counter() { return test::findWidgetAs<Gtk::Label>(window_, "run_prompt_counter")->get_text(); }

  // GTK has to be initialised before the widgets declared below are constructed, and members are
  // initialised in declaration order.
  bool gtk_ = test::ensureGtk();
  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Box page_;
};

TEST_F(RunDetectionPromptDialogTest, RunGivesTheTrimmedTextAndTheEmptyTextForAnEmptyField) {
  platform::Future<std::optional<std::string>> answer = open();
  ASSERT_NE(find("run_prompt_dialog"), nullptr);
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(window_, "run_prompt_title")->get_text(), "What would you like to do?");
  EXPECT_EQ(counter(), "0/5000");
  type("  Check the roof only \n");
  // The counter takes the text as typed, before trimming: 2 spaces, the 19 characters of the
  // sentence, a space and a line break make 23. The answer holds only the 19.
  EXPECT_EQ(counter(), "23/5000");
  EXPECT_TRUE(test::saveScreenshot(window_, "run_prompt"));
  press("run_prompt_run");
  EXPECT_EQ(test::runUntilComplete(answer), "Check the roof only");
  EXPECT_EQ(find("run_prompt_dialog"), nullptr);

  platform::Future<std::optional<std::string>> empty = open();
  press("run_prompt_run");
  // An empty text and no answer are different results: Run on an empty field gives "", while
  // cancelling or tapping the barrier gives nullopt.
  EXPECT_EQ(test::runUntilComplete(empty), "");
}

TEST_F(RunDetectionPromptDialogTest, CancelAndTheBarrierGiveNone) {
  platform::Future<std::optional<std::string>> cancelled = open();
  type("Something");
  press("run_prompt_cancel");
  EXPECT_EQ(test::runUntilComplete(cancelled), std::nullopt);
  platform::Future<std::optional<std::string>> dismissed = open();
  test::clickAt(*find("overlay_dialog_barrier"), 5, 5);
  test::pumpEvents();
  EXPECT_EQ(test::runUntilComplete(dismissed), std::nullopt);
}

TEST_F(RunDetectionPromptDialogTest, TheFieldTakesAtMostFiveThousandCharacters) {
  platform::Future<std::optional<std::string>> answer = open();
  // Three characters too many in a single insertion: the first 5000 go in and the rest are
  // dropped, so an oversized text is cut and not refused as a whole.
  type(std::string(5003, 'x'));
  EXPECT_EQ(counter(), "5000/5000");
  press("run_prompt_run");
  EXPECT_EQ(test::runUntilComplete(answer)->size(), 5000u);
}

TEST_F(RunDetectionPromptDialogTest, TextPastTheLimitIsRefusedBeforeItGoesInSoThePositionAfterItStaysValid) {
  platform::Future<std::optional<std::string>> answer = open();
  Glib::RefPtr<Gtk::TextBuffer> buffer = test::findWidgetAs<Gtk::TextView>(window_, "run_prompt_field")->get_buffer();
  // Who follows an insertion (the text view's accessible does) reads the position it was given, which the toolkit
  // warns of, failing the test, if the buffer changed under it.
  std::vector<int> ends;
  // The last argument connects the follower after the default handler, so it runs once the text is
  // in, and the position it reads is the end of that text.
  sigc::connection follower =
      buffer->signal_insert().connect([&ends](const Gtk::TextBuffer::iterator& position, const Glib::ustring&,
                                              int) { ends.push_back(position.get_offset()); },
                                      true);
  // Leaves room for two characters. Of "yyyy" two go in and end at 5000; "z" then finds no room
  // and never reaches the follower, which is why `ends` has two entries and not three.
  buffer->set_text(std::string(4998, 'x'));
  buffer->insert_at_cursor("yyyy");
  buffer->insert_at_cursor("z");
  test::pumpEvents();
  // The slot refers to the local `ends`, so it is cut off before the dialog closes and the test
  // returns.
  follower.disconnect();
  EXPECT_EQ(ends, (std::vector<int>{4998, 5000})) << "what fits goes in, and nothing after it";
  EXPECT_EQ(buffer->get_text(), std::string(4998, 'x') + "yy");
  EXPECT_EQ(buffer->get_insert()->get_iter().get_offset(), 5000) << "the cursor stands after what went in";
  EXPECT_EQ(counter(), "5000/5000");
  press("run_prompt_cancel");
  EXPECT_EQ(test::runUntilComplete(answer), std::nullopt);
}

TEST_F(RunDetectionPromptDialogTest, TheCardPadsItsBody24AtTheSidesAnd20AboveAndBelow) {
  platform::Future<std::optional<std::string>> answer = open();
  auto* card = dynamic_cast<DecoratedBox*>(find("run_prompt_dialog"));
  ASSERT_NE(card, nullptr);
  // Before the first layout the allocations hold no real size, so the distances below can be
  // measured only after this wait.
  ASSERT_TRUE(test::runLoopUntil([&] { return card->get_mapped() && card->get_allocated_height() > 1; }));
  test::pumpEvents();
  const std::vector<Gtk::Widget*> children = card->get_children();
  ASSERT_EQ(children.size(), 1U);
  Gtk::Widget& body = *children.front();
  int x = 0;
  int y = 0;
  ASSERT_TRUE(body.translate_coordinates(*card, 0, 0, x, y));
  // The padding is measured from the painted face and not from the widget's own edge. The right
  // and bottom gaps are what remains between the far edge of the face and the far edge of the
  // body.
  const PaintRect face = card->decoratedRect();
  EXPECT_EQ(x - face.x, 24);
  EXPECT_EQ(face.x + face.width - (x + body.get_allocated_width()), 24);
  EXPECT_EQ(y - face.y, 20);
  EXPECT_EQ(face.y + face.height - (y + body.get_allocated_height()), 20);
  press("run_prompt_cancel");
  EXPECT_EQ(test::runUntilComplete(answer), std::nullopt);
}

TEST_F(RunDetectionPromptDialogTest, AThemeAppliedWhileItShowsRepaintsTheTitleAndTheCounter) {
  platform::Future<std::optional<std::string>> answer = open();
  type("Roof");
  // The theme covers the whole screen, so the default one is put back before the dialog is closed;
  // otherwise later tests would start out dark.
  const ThemeData dark = ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark}).theme;
  test::pumpEvents();
  // get_label keeps the markup that get_text strips, and the colour is found only there, written
  // as the CSS text of the dark theme's colour.
  const std::string title = test::findWidgetAs<Gtk::Label>(window_, "run_prompt_title")->get_label();
  EXPECT_NE(title.find(dark.colorScheme.onSurface.withOpacity(1).css()), std::string::npos) << title;
  const std::string count = test::findWidgetAs<Gtk::Label>(window_, "run_prompt_counter")->get_label();
  EXPECT_NE(count.find(dark.colorScheme.onSurfaceVariant.withOpacity(1).css()), std::string::npos) << count;
  // Repainting has to keep the number: "Roof" is 4 characters, and the count must not fall back to
  // 0.
  EXPECT_EQ(counter(), "4/5000") << "the count stays";
  (void)ThemeStyleProvider::applyToScreen({});
  press("run_prompt_cancel");
  EXPECT_EQ(test::runUntilComplete(answer), std::nullopt);
}

}  // namespace
}  // namespace tessarel
