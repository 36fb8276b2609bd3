// The agent instruction dialog in a real window's overlay: its wording by whether indexing is pending, the blank
// text that cannot be sent, the trimmed result and the ways of closing it.

#include "app/screens/assessments/tender/agent_instruction_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::agent_instruction_dialog_test {
namespace {

// The dialog is opened from page_ but searched for under the whole window_, since it appears in
// the overlay rather than inside the page. The helpers look widgets up by name at each call, so no
// pointer into a closed dialog is kept between steps.
class AgentInstructionDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    overlay_.add(page_);
    window_.add(overlay_);
    window_.set_default_size(900, 600);
    window_.show_all();
    // The tests start only once the overlay has its real 900 pixel width, because later checks
    // depend on allocated sizes.
    ASSERT_TRUE(test::runLoopUntil([this] { return overlay_.get_allocated_width() == 900; }));
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(window_, name); }
  platform::Future<std::optional<std::string>> open(bool indexPending) {
    // The future stays open until the dialog is closed, so a test can keep it, work the widgets
    // and then wait for the answer.
    platform::Future<std::optional<std::string>> answer = AgentInstructionDialog::show(page_, indexPending);
    test::pumpEvents();
    return answer;
  }
  void type(const std::string& text) {
    // Replaces the whole text rather than adding to it, so a second call in one test starts
    // afresh.
    test::findWidgetAs<Gtk::TextView>(window_, "agent_instruction_field")->get_buffer()->set_text(text);
    test::pumpEvents();
  }
  Gtk::Button* button(const std::string& name) { return test::findWidgetAs<Gtk::Button>(window_, name); }
  std::string text(const std::string& name) { return test::findWidgetAs<Gtk::Label>(window_, name)->get_text(); }

  // Must stay the first member: members are initialised in the order they are declared, and the
  // toolkit has to be up before the window, overlay and box are constructed.
  bool gtk_ = test::ensureGtk();
  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Box page_;
};

TEST_F(AgentInstructionDialogTest, WhileIndexingIsPendingItQueues) {
  auto answer = open(true);
  EXPECT_EQ(text("agent_instruction_title"), "Tell the agent what to do");
  EXPECT_EQ(text("agent_instruction_explanation"),
            "This is queued and sent once the last input finishes indexing, so the agent reads it with every source "
            "available.");
  EXPECT_EQ(button("agent_instruction_submit")->get_label(), "Queue");
  EXPECT_EQ(text("agent_instruction_hint"), "e.g. price only the concrete package for now");
  EXPECT_EQ(window_.get_focus(), find("agent_instruction_field"));
  // The dialog is laid out on a later frame than the one that showed it.
  EXPECT_TRUE(test::runLoopUntil([this] {
    return find("agent_instruction_explanation")->get_allocated_width() >= 600;
  })) << find("agent_instruction_explanation")->get_allocated_width();
  EXPECT_TRUE(test::saveScreenshot(window_, "instruction_dialog"));
}

TEST_F(AgentInstructionDialogTest, OtherwiseItSendsAndGivesTheTrimmedText) {
  auto answer = open(false);
  EXPECT_EQ(text("agent_instruction_explanation"), "This goes to the chat panel now, where you can follow the reply.");
  EXPECT_EQ(button("agent_instruction_submit")->get_label(), "Send");
  EXPECT_FALSE(button("agent_instruction_submit")->get_sensitive());
  // Three spaces leave the submit button disabled yet hide the hint: the button follows the
  // trimmed text, the hint whether the field holds anything at all.
  type("   ");
  EXPECT_FALSE(button("agent_instruction_submit")->get_sensitive()) << "spaces alone";
  EXPECT_FALSE(find("agent_instruction_hint")->get_visible());
  type("  price only the concrete package for now \n");
  ASSERT_TRUE(button("agent_instruction_submit")->get_sensitive());
  button("agent_instruction_submit")->clicked();
  EXPECT_EQ(test::runUntilComplete(answer), "price only the concrete package for now");
  EXPECT_EQ(find("agent_instruction_dialog"), nullptr);
}

// The text "x" could have been sent, so the empty answer after Cancel comes from the way of
// closing and not from a blank field.
TEST_F(AgentInstructionDialogTest, CancelAndTheBarrierGiveNone) {
  auto cancelled = open(false);
  type("x");
  button("agent_instruction_cancel")->clicked();
  EXPECT_EQ(test::runUntilComplete(cancelled), std::nullopt);
  auto dismissed = open(false);
  test::clickAt(*find("overlay_dialog_barrier"), 5, 5);
  EXPECT_EQ(test::runUntilComplete(dismissed), std::nullopt);
}

TEST_F(AgentInstructionDialogTest, TheFieldTakesAtMost5000Characters) {
  auto answer = open(false);
  Glib::RefPtr<Gtk::TextBuffer> buffer =
      test::findWidgetAs<Gtk::TextView>(window_, "agent_instruction_field")->get_buffer();
  // Who follows an insertion (the text view's accessible does, on some screens) reads the position it was given,
  // which the toolkit warns of, failing the test, if the buffer changed under it.
  std::vector<int> ends;
  // The final true connects the handler after the default one, so the position it gets lies behind
  // the text just inserted and its offset equals the length reached.
  sigc::connection follower =
      buffer->signal_insert().connect([&ends](const Gtk::TextBuffer::iterator& position, const Glib::ustring&,
                                              int) { ends.push_back(position.get_offset()); },
                                      true);
  type(std::string(5100, 'a'));
  // The handler writes to the local vector by reference, while the buffer lives on with the open
  // dialog, so it is disconnected before the vector goes away.
  follower.disconnect();
  EXPECT_EQ(buffer->get_char_count(), 5000);
  // A single entry of 5000 shows that the 5100 characters were cut before they went in. Inserting
  // everything and deleting the surplus 100 afterwards would have reported 5100 first.
  EXPECT_EQ(ends, std::vector<int>{5000});
}

}  // namespace
}  // namespace tessarel::agent_instruction_dialog_test
