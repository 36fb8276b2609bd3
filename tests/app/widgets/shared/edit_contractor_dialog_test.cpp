// The edit contractor dialog in a real window: what a save sends against the fake backend on loopback, when "Save"
// is on, and a failure kept in the dialog.

#include "app/widgets/shared/edit_contractor_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/entry.h>

#include <optional>

#include "tests/app/widgets/shared/quote_dialogs_test_window.h"

namespace tessarel::edit_contractor_dialog_test {
namespace {

// cq-1 has to match the id of the quote built in open(), or the save would miss the canned reply.
constexpr const char* kPath = "/go-api/contractor-quotes/cq-1/contractor";

// One row of the table: the name and e-mail as typed, the e-mail held before the edit, and the
// edit expected from them. An empty sent means there is nothing to send.
struct EditCase {
  std::string label;
  std::string name;
  std::string email;
  std::string original;
  std::optional<ContractorEdit> sent;
};

TEST(ContractorEditTest, AnEmptiedEmailClearsAndABlankNameSendsNothing) {
  const std::vector<EditCase> cases = {
      {"an emptied e-mail clears it", "Ace", "  ", "ace@x.nz", ContractorEdit{"Ace", std::nullopt, true}},
      {"an empty e-mail left empty", "Ace", "", "", ContractorEdit{"Ace", std::nullopt, false}},
      {"an unchanged e-mail is sent again", " Ace ", "ace@x.nz", "ace@x.nz", ContractorEdit{"Ace", "ace@x.nz", false}},
      {"a blank name", "   ", "ace@x.nz", "", std::nullopt},
  };
  for (const EditCase& row : cases) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(contractorEdit(row.name, row.email, row.original), row.sent);
  }
}

class EditContractorDialogTest : public test::QuoteDialogsTest {
 protected:
  void open() {
    openWindow();
    ContractorQuote quote;
    quote.id = "cq-1";
    quote.contractorName = "Ace Roofing";
    // Stored with outer spaces; the dialog's entry is expected to show it trimmed.
    quote.contractorEmail = " ace@roof.nz ";
    answer_.emplace(EditContractorDialog::show(*overlay_, container_, "asm-1", quote, "qr-1"));
    settle();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  Gtk::Entry* entry(const std::string& name) { return test::findWidgetAs<Gtk::Entry>(*window_, name); }

  // The outer optional tells whether open() has run; the inner one is the dialog's answer.
  std::optional<platform::Future<std::optional<bool>>> answer_;
};

TEST_F(EditContractorDialogTest, ClearingTheEmailSendsClearEmailAndABlankNameDisablesSave) {
  backend_.respond("PUT", kPath, 200, R"({"contactUID":"c-1"})");
  backend_.respond("GET", "/go-api/quote-requests/qr-1", 200, R"({"uid":"qr-1","title":"Roof"})");
  open();
  EXPECT_EQ(text("edit_contractor_heading"), "Edit contractor");
  EXPECT_EQ(entry("edit-contractor-email")->get_text(), "ace@roof.nz");
  ASSERT_TRUE(test::saveScreenshot(*window_, "edit_contractor_dialog_1280"));
  // Spaces only must turn Save off. settle() lets the dialog react to the change before the button
  // is read.
  entry("edit-contractor-name")->set_text("   ");
  settle();
  EXPECT_FALSE(find("edit-contractor-submit-btn")->get_sensitive());
  entry("edit-contractor-name")->set_text(" Ace Roofing Co ");
  entry("edit-contractor-email")->set_text("");
  settle();
  press("edit-contractor-submit-btn");
  // Waiting for the answer first means the PUT is in the request log when it is checked.
  EXPECT_EQ(test::runUntilComplete(std::move(*answer_)), std::optional<bool>(true));
  ASSERT_EQ(backend_.requestCount("PUT", kPath), 1U);
  // The PUT must be the first request of all. Clearing sends clearEmail and leaves the e-mail key
  // out, so an omitted e-mail alone is not what clears it.
  EXPECT_EQ(backend_.requests().front().body, R"({"name":"Ace Roofing Co","clearEmail":true})");
}

TEST_F(EditContractorDialogTest, AFailureStaysInTheDialogWithTheFieldsAsTyped) {
  backend_.respond("PUT", kPath, 409, R"({"message":"Email belongs to an archived contact"})");
  open();
  entry("edit-contractor-name")->set_text("Ace");
  press("edit-contractor-submit-btn");
  // The failure arrives later than the press, and the error widget may not exist until then, hence
  // the null check.
  ASSERT_TRUE(test::runLoopUntil([this] {
    Gtk::Widget* error = find("edit_contractor_error");
    return error && error->get_visible();
  }));
  EXPECT_FALSE(text("edit_contractor_error").empty());
  // The dialog stays open with the typed name and with both buttons on, so the user can correct
  // the e-mail and save again, or give up.
  EXPECT_EQ(entry("edit-contractor-name")->get_text(), "Ace");
  EXPECT_TRUE(find("edit-contractor-submit-btn")->get_sensitive());
  EXPECT_TRUE(find("edit_contractor_cancel")->get_sensitive());
}

}  // namespace
}  // namespace tessarel::edit_contractor_dialog_test
