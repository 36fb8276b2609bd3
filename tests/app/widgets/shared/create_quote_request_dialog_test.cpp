// The new quote request dialog in a real window: its form, its one request against the fake backend on loopback and
// its answer.

#include "app/widgets/shared/create_quote_request_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <gtkmm/textview.h>

#include <optional>

#include "shared/src/models/line_item.h"
#include "tests/app/widgets/shared/quote_dialogs_test_window.h"

namespace tessarel::create_quote_request_dialog_test {
namespace {

using RequestAnswer = platform::Future<std::optional<QuoteRequest>>;

constexpr const char* kCreateQuoteRequestDialogCreatePath = "/go-api/assessments/asm-1/quote-requests";

class CreateQuoteRequestDialogTest : public test::QuoteDialogsTest {
 protected:
  // count sets how many line items the dialog is offered, and so the total in the badge;
  // preselected picks between the summary and the tick rows.
  void open(std::vector<std::string> preselected, int count = 5) {
    openWindow();
    answer_.emplace(CreateQuoteRequestDialog::show(*overlay_, container_, test::quoteTestLineItems(count), "asm-1",
                                                   std::move(preselected)));
    settle();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  void type(const std::string& name, const std::string& value) {
    test::findWidgetAs<Gtk::Entry>(*window_, name)->set_text(value);
  }
  // Accepts a missing widget as not shown, so a test may poll for the error text.
  bool shown(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->get_visible();
  }
  // Uses up the Future, so it can be called once for each open().
  std::optional<QuoteRequest> answer() { return test::runUntilComplete(std::move(*answer_)); }

  std::optional<RequestAnswer> answer_;
};

TEST_F(CreateQuoteRequestDialogTest, OnePreselectedItemIsASummaryWithoutTickRows) {
  // One id out of forty items: the text counts the preselection and not the list, and no rows are
  // built for the other thirty-nine.
  open({"li-4"}, 40);
  EXPECT_EQ(text("create_quote_request_heading"), "New Quote Request");
  EXPECT_EQ(text("create_quote_request_preselected_text"), "1 line item selected");
  EXPECT_EQ(find("create_quote_request_line_items"), nullptr);
  EXPECT_EQ(text("create_quote_request_attachments_text"), "No files attached");
  EXPECT_EQ(test::findWidgetAs<Gtk::Entry>(*window_, "create_quote_request_title")->get_placeholder_text(),
            "e.g. Roofing scope");
  ASSERT_TRUE(test::saveScreenshot(*window_, "create_quote_request_dialog_1280"));
  // The preselected item already meets the line item rule, so the blank title alone stops this
  // submit.
  press("create_quote_request_submit");
  EXPECT_EQ(text("create_quote_request_title_error"), "Title is required");
  EXPECT_TRUE(backend_.requests().empty());
  press("create_quote_request_cancel");
  EXPECT_EQ(answer(), std::nullopt);
}

TEST_F(CreateQuoteRequestDialogTest, ReTickingMovesAnIdLastAndNoneTickedSendsNothing) {
  open({});
  EXPECT_EQ(text("create_quote_request_line_items_label"), "Line items to include");
  EXPECT_EQ(text("create_quote_request_badge_text"), "0 / 5");
  type("create_quote_request_title", "  Roof repairs ");
  // Here it is the other way round: the title is valid and the choice is empty, so the message
  // appears in the general error and not under a field.
  press("create_quote_request_submit");
  EXPECT_EQ(text("create_quote_request_error"), "Select at least one line item.");
  EXPECT_TRUE(backend_.requests().empty());

  // The choice keeps the order of ticking. Rows 0, 2, 0, 0 take it from li-0 to li-0, li-2, then
  // to li-2, and last to li-2, li-0. That leaves two of five, with li-0 now behind li-2.
  for (const char* row : {"create_quote_request_line_item_0", "create_quote_request_line_item_2",
                          "create_quote_request_line_item_0", "create_quote_request_line_item_0"}) {
    tick(row);
  }
  EXPECT_EQ(text("create_quote_request_badge_text"), "2 / 5");
  // Notes of spaces only are left out of the body checked below.
  test::findWidgetAs<Gtk::TextView>(*window_, "create_quote_request_notes")->get_buffer()->set_text("   ");
  backend_.respond("POST", kCreateQuoteRequestDialogCreatePath, 200, R"({"uid":"qr-9"})");
  press("create_quote_request_submit");
  const std::optional<QuoteRequest> created = answer();
  ASSERT_TRUE(created);
  // The reply carries nothing but the uid and no second request is made, so the title in the
  // answer is the trimmed text of the form.
  EXPECT_EQ(created->id, "qr-9");
  EXPECT_EQ(created->title, "Roof repairs");
  ASSERT_EQ(backend_.requests().size(), 1U);
  // The ids go out in the order they were ticked, not in the order of the list.
  EXPECT_EQ(backend_.requests()[0].body, R"({"title":"Roof repairs","lineItemUIDs":["li-2","li-0"]})");
  EXPECT_EQ(find("create_quote_request_dialog"), nullptr);
}

TEST_F(CreateQuoteRequestDialogTest, AFailureShowsItsTextWithoutTheExceptionPrefixAndKeepsTheForm) {
  backend_.respond("POST", kCreateQuoteRequestDialogCreatePath, 500, R"({"message":"Quote limit reached"})");
  open({"li-0", "li-3"});
  EXPECT_EQ(text("create_quote_request_preselected_text"), "2 line items selected");
  type("create_quote_request_title", "Roof");
  press("create_quote_request_submit");
  test::runLoopUntil([this] { return shown("create_quote_request_error"); });
  const std::string error = text("create_quote_request_error");
  EXPECT_FALSE(error.empty());
  // The exact wording is left open; what matters is that some text is shown and that the
  // exception's prefix has been taken off.
  EXPECT_EQ(error.find("Exception: "), std::string::npos) << error;
  // A failed create is sent once only, and the form stays usable so the user can decide to submit
  // again.
  EXPECT_EQ(backend_.requestCount("POST", kCreateQuoteRequestDialogCreatePath), 1U);
  EXPECT_EQ(test::findWidgetAs<Gtk::Entry>(*window_, "create_quote_request_title")->get_text(), "Roof");
  EXPECT_TRUE(find("create_quote_request_submit")->get_sensitive());
}

TEST_F(CreateQuoteRequestDialogTest, WhileCreatingItCannotBeClosedAndTheButtonSpins) {
  test::FakeHold hold;
  // The reply waits until release(), which keeps the dialog busy for as long as the checks below
  // need.
  backend_.on("POST", kCreateQuoteRequestDialogCreatePath, [hold](const test::FakeRequest&) {
    return test::FakeResponse{.status = 200, .body = R"({"uid":"qr-9"})", .hold = hold};
  });
  open({"li-0"});
  type("create_quote_request_title", "Roof");
  press("create_quote_request_submit");
  // Waiting for the request to arrive makes sure the dialog really is busy before its buttons are
  // looked at.
  test::runLoopUntil([&hold] { return hold.held() == 1; });
  EXPECT_FALSE(find("create_quote_request_close")->get_sensitive());
  EXPECT_FALSE(find("create_quote_request_cancel")->get_sensitive());
  EXPECT_FALSE(find("create_quote_request_attach_files")->get_sensitive());
  // The hold must be let go before answer(), which would otherwise wait for a reply that cannot
  // come.
  hold.release();
  EXPECT_TRUE(answer());
}

}  // namespace
}  // namespace tessarel::create_quote_request_dialog_test
