// The customer quote dialog in a real window: its form, its two requests against the fake backend on loopback, the
// compose view it hands the link e-mail to, and its going mid-call.

#include "app/widgets/shared/create_customer_quote_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <gtkmm/textview.h>

#include <optional>
#include <vector>

#include "shared/src/models/line_item.h"
#include "tests/app/widgets/shared/quote_dialogs_test_window.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::create_customer_quote_dialog_test {
namespace {

using Answer = platform::Future<std::optional<CustomerQuoteDialogResult>>;

// The ids tie the canned replies together: asm-1 is the assessment id that open() hands to show(),
// and cq-9 is the uid in the create reply. A request on kSendPath therefore proves the dialog read
// the uid out of the first reply.
constexpr const char* kCreatePath = "/go-api/assessments/asm-1/customer-quotes";
constexpr const char* kSendPath = "/go-api/customer-quotes/cq-9/send";

class CreateCustomerQuoteDialogTest : public test::QuoteDialogsTest {
 protected:
  // The preselection decides the form: with ids in it the dialog shows a count text and no tick
  // rows, and with none it shows a tick row per line item. show() gives back a Future, which is
  // kept in answer_ so the test can go on driving the open dialog.
  void open(std::vector<std::string> preselected, int count = 10, int width = 1280,
            MailboxLibraryFilePicker pickLibraryFiles = {}) {
    openWindow(width);
    // emplace() also replaces the Future of an earlier open(), which lets one test open the dialog
    // twice.
    answer_.emplace(CreateCustomerQuoteDialog::show(*overlay_, container_, test::quoteTestLineItems(count), "asm-1",
                                                    std::move(preselected), std::move(pickLibraryFiles)));
    settle();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  void type(const std::string& name, const std::string& value) {
    test::findWidgetAs<Gtk::Entry>(*window_, name)->set_text(value);
  }
  void fill(const std::string& email = "  jo@firm.com.au ") {
    type("create_customer_quote_title", " Roof ");
    type("create_customer_quote_customer_name", "Jo Bloggs");
    type("create_customer_quote_customer_email", email);
  }
  // A widget that does not exist counts as not shown, so this can be polled from runLoopUntil.
  // get_visible() reads the widget's own flag and says nothing about its parents.
  bool shown(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->get_visible();
  }
  // Both replies must be in place before Continue is pressed, since that one press leads to the
  // create and then the send.
  void replyToBoth() {
    backend_.respond("POST", kCreatePath, 200, R"({"uid":"cq-9"})");
    backend_.respond("POST", kSendPath, 200, R"({"link":"https://quotes.example/cq-9"})");
  }
  // Moves the Future out, so call it once for each open(), and never before the first one: answer_
  // would be empty.
  std::optional<CustomerQuoteDialogResult> answer() { return test::runUntilComplete(std::move(*answer_)); }

  std::optional<Answer> answer_;
};

TEST_F(CreateCustomerQuoteDialogTest, APreselectionShowsItsCountWithoutTickRows) {
  open({"li-0", "li-2", "li-3"});
  EXPECT_EQ(text("create_customer_quote_heading"), "Send Quote to Customer");
  EXPECT_EQ(text("create_customer_quote_preselected_text"), "3 line items selected");
  EXPECT_EQ(find("create_customer_quote_line_items"), nullptr);
  EXPECT_EQ(text("create_customer_quote_attachments_text"), "No files attached");
  EXPECT_EQ(test::findWidgetAs<Gtk::Entry>(*window_, "create_customer_quote_title")->get_placeholder_text(),
            "e.g. Roof Repair Quote");
  ASSERT_TRUE(test::saveScreenshot(*window_, "create_customer_quote_dialog_1280"));
  press("create_customer_quote_cancel");
  EXPECT_EQ(answer(), std::nullopt);

  // The first window goes before the second open(). The Future of the first round was already used
  // up by answer().
  window_.reset();
  open({"li-4"});
  EXPECT_EQ(text("create_customer_quote_preselected_text"), "1 line item selected");
}

TEST_F(CreateCustomerQuoteDialogTest, TickRowsCountTheChoiceAndNothingIsSentWithoutOne) {
  open({});
  EXPECT_EQ(text("create_customer_quote_line_items_label"), "Line items to include");
  EXPECT_EQ(text("create_customer_quote_badge_text"), "0 / 10");
  tick("create_customer_quote_line_item_0");
  tick("create_customer_quote_line_item_1");
  EXPECT_EQ(text("create_customer_quote_badge_text"), "2 / 10");
  // A second tick on a row clears it, so the choice goes from 0 to 2 and back to 0. With fill()
  // making every text field valid, the missing line item is the one thing left to stop the send.
  tick("create_customer_quote_line_item_0");
  tick("create_customer_quote_line_item_1");
  fill();
  press("create_customer_quote_continue");
  EXPECT_TRUE(shown("create_customer_quote_error"));
  EXPECT_EQ(text("create_customer_quote_error"), "Select at least one line item.");
  // An empty request log shows that the check runs before any call, and also that opening the
  // dialog fetches nothing.
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(CreateCustomerQuoteDialogTest, EachInvalidFieldShowsItsMessageAndNothingIsSent) {
  open({"li-0"});
  press("create_customer_quote_continue");
  EXPECT_EQ(text("create_customer_quote_title_error"), "Title is required");
  EXPECT_EQ(text("create_customer_quote_customer_name_error"), "Customer name is required");
  EXPECT_EQ(text("create_customer_quote_customer_email_error"), "Customer email is required");
  // "jo@firm" is not blank but has no dotted domain, so the e-mail message moves from the required
  // text to the invalid one while the other two fields become valid.
  fill("jo@firm");
  press("create_customer_quote_continue");
  // The second press validates afresh, so a message left by the first press must be hidden once
  // its field is right.
  EXPECT_FALSE(shown("create_customer_quote_title_error"));
  EXPECT_EQ(text("create_customer_quote_customer_email_error"), "Enter a valid email address");
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(CreateCustomerQuoteDialogTest, ContinueCreatesSendsLinkOnlyClosesAndOpensTheLinkEmail) {
  backend_.respond("GET", "/go-api/assessments/asm-1/files", 200,
                   R"({"images":[{"id":"img-1","name":"Front"}],"files":[{"id":"f-1","status":"SUCCEEDED"},)"
                   R"({"id":"f-2","status":"SUCCEEDED"}]})");
  replyToBoth();
  answerMailbox();
  // Completes at once with one file, so the compose view's library button can be tested without a
  // library view. It plays no part in the quote's own attachments, which come from the assessment.
  const MailboxLibraryFilePicker picker = [](Gtk::Widget&, platform::ProviderContainer&) {
    return platform::Future<std::optional<std::vector<PickedFile>>>::ready(std::vector<PickedFile>{
        {.id = "file-7", .name = "roof-plan.pdf", .contentType = "application/pdf", .size = 2048}});
  };
  // The ids are given out of list order; the create body below must keep li-3 before li-0.
  open({"li-3", "li-0"}, 10, 1280, picker);
  press("create_customer_quote_attach_files");
  // The picker's rows exist only after its file request has been answered, so ticking has to wait
  // for the first one.
  test::runLoopUntil([this] { return find("quote_attachment_picker_file_f-1") != nullptr; });
  tick("quote_attachment_picker_file_f-1");
  tick("quote_attachment_picker_file_f-2");
  tick("quote_attachment_picker_image_img-1");
  press("quote_attachment_picker_apply");
  // Images count as files here: two files and one image make three.
  EXPECT_EQ(text("create_customer_quote_attachments_text"), "3 files attached");
  fill();
  // Notes of spaces only count as none, which is why the create body below has no key for them.
  test::findWidgetAs<Gtk::TextView>(*window_, "create_customer_quote_notes")->get_buffer()->set_text("   ");
  // Drops the picker's own file request from the log, so that index 0 below is the create and
  // index 1 the send.
  backend_.clearRequests();
  press("create_customer_quote_continue");
  test::runLoopUntil([this] { return find("mailbox_compose_dialog") != nullptr; });
  EXPECT_EQ(find("create_customer_quote_dialog"), nullptr);
  ASSERT_GE(backend_.requests().size(), 2U) << "the create and the send, then the composer's addresses";
  // The whole body is compared as text, so the order of the keys matters as well as their values.
  // Files and images go out in separate lists although the dialog counts them together.
  EXPECT_EQ(
      backend_.requests()[0].body,
      R"({"title":"Roof","customerName":"Jo Bloggs","customerEmail":"jo@firm.com.au","lineItemUIDs":["li-3","li-0"],)"
      R"("assessmentFileUIDs":["f-1","f-2"],"assessmentImageUIDs":["img-1"]})");
  EXPECT_EQ(backend_.requests()[1].rawPath, kSendPath);
  EXPECT_EQ(backend_.requests()[1].body, R"({"delivery":"LINK_ONLY"})");
  EXPECT_EQ(test::findWidgetAs<Gtk::Entry>(*window_, "compose_to")->get_text(), "jo@firm.com.au");
  EXPECT_EQ(test::findWidgetAs<Gtk::Entry>(*window_, "compose_subject")->get_text(),
            "Quote ready for your approval: Roof");
  // The link comes from the send reply, so the compose view can only be filled after both calls
  // have succeeded.
  EXPECT_EQ(test::findWidgetAs<Gtk::TextView>(*window_, "compose_body")->get_buffer()->get_text(),
            "Hi Jo Bloggs,\n\nA quote has been prepared for your review: Roof.\n\nView the quote and approve or "
            "decline it:\nhttps://quotes.example/cq-9\n\nThis link is valid for 30 days.");
  press("compose_add_library_attachment");
  test::runLoopUntil([this] { return find("compose_attachment_0") != nullptr; });
  EXPECT_NE(find("compose_attachment_0"), nullptr) << "Attach from my files adds the picked file";
  // The quote dialog has already closed, but its Future completes only with the compose view's
  // outcome; saving the draft is what ends the wait in answer().
  press("compose_save_draft");
  const std::optional<CustomerQuoteDialogResult> result = answer();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->composeResult, MailboxComposeResult::draftSaved);
}

TEST_F(CreateCustomerQuoteDialogTest, AFailedCreateShowsItsTextKeepsTheFormAndIsNotRepeated) {
  backend_.respond("POST", kCreatePath, 500, R"({"message":"Quote limit reached"})");
  open({"li-0"});
  fill();
  press("create_customer_quote_continue");
  test::runLoopUntil([this] { return shown("create_customer_quote_error"); });
  const std::string error = text("create_customer_quote_error");
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find("Exception: "), std::string::npos) << error;
  // One create and no send: a failed POST is not retried, as a repeat could make a second quote,
  // and without a uid there is nothing to send.
  EXPECT_EQ(backend_.requestCount("POST", kCreatePath), 1U);
  EXPECT_EQ(backend_.requestCount("POST", kSendPath), 0U);
  // The outer spaces are still there: trimming applies to the values sent and does not rewrite the
  // entry.
  EXPECT_EQ(test::findWidgetAs<Gtk::Entry>(*window_, "create_customer_quote_title")->get_text(), " Roof ");
  EXPECT_TRUE(find("create_customer_quote_continue")->get_sensitive());
  EXPECT_TRUE(find("create_customer_quote_cancel")->get_sensitive());
}

TEST_F(CreateCustomerQuoteDialogTest, WhileBusyNothingClosesItAndAWindowGoneMeanwhileStillSendsTheQuoteOnce) {
  // The handler and its response hold copies of this object that share one state, so release()
  // here lets the waiting reply go. held() reaching 1 means the create has arrived and is waiting.
  test::FakeHold hold;
  backend_.on("POST", kCreatePath, [hold](const test::FakeRequest&) {
    return test::FakeResponse{.status = 200, .body = R"({"uid":"cq-9"})", .hold = hold};
  });
  backend_.respond("POST", kSendPath, 200, R"({"link":"x"})");
  open({"li-0"});
  fill();
  press("create_customer_quote_continue");
  test::runLoopUntil([&hold] { return hold.held() == 1; });
  EXPECT_FALSE(find("create_customer_quote_close")->get_sensitive());
  EXPECT_FALSE(find("create_customer_quote_cancel")->get_sensitive());
  EXPECT_FALSE(find("create_customer_quote_attach_files")->get_sensitive());
  test::clickAt(*find("overlay_dialog_barrier"));
  settle();
  EXPECT_NE(find("create_customer_quote_dialog"), nullptr) << "a tap outside leaves it open while it sends";
  // Taken before the window goes, so the last check catches any message logged while the calls
  // finish without their widgets.
  const std::size_t logged = loggedMessages().size();
  // The window must be gone, and its events handled, before the reply is released. In the other
  // order the dialog could still be there when the create finishes, and the case would not be
  // tested.
  window_.reset();
  test::pumpEvents();
  hold.release();
  // The send must still follow, as the quote already exists on the backend by then; it has to run
  // without touching the dialog's widgets.
  ASSERT_TRUE(test::runLoopUntil([this] { return backend_.requestCount("POST", kSendPath) == 1U; }));
  settle();
  EXPECT_EQ(backend_.requestCount("POST", kCreatePath), 1U);
  EXPECT_EQ(backend_.requestCount("POST", kSendPath), 1U);
  // The quote was sent, yet the answer is empty: with no window there was no compose view to give
  // a result.
  EXPECT_EQ(answer(), std::nullopt);
  EXPECT_EQ(loggedMessages().size(), logged);
}

}  // namespace
}  // namespace tessarel::create_customer_quote_dialog_test
