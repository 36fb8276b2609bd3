// The application's composer from another screen: a prepared message is drafted and sent from the company's
// address, files of the hosting screen's library attached by reference, and the end of the send is told in the
// application's alert.

#include "app/widgets/email/mailbox_compose_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/src/mailbox/providers/email_aliases_notifier.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "shared/src/mailbox/providers/sending_identities_notifier.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using test::runLoopUntil;

// Both the container and the fake backend come from the base, while the window is built here:
// window_ holds overlay_, which holds box_, which holds the caller_ label. Composer, alert and
// toasts are all looked up by widget name from window_, so a lookup that gives null means the
// widget is nowhere in that tree.
class TessarelMailboxComposeTest : public test::MailboxBackendTest, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // With no sending identity and one active alias, enquiries is the only address to send from.
    // That is why the drafts in these tests go to the path with that local part.
    answer("GET", "/go-api/email/sending-identities", R"({"identities": []})");
    answer("GET", "/go-api/email-aliases", R"({"aliases": [
      {"localPart": "enquiries", "address": "enquiries@mail.example.com", "status": "active", "target": "assessment"}
    ], "domain": "mail.example.com", "scope": "company"})");
    // Each draft gets the id d1, so the tests answer and count the send under
    // /email-messages/d1/send.
    answer("POST", "/go-api/email-aliases/enquiries/drafts", R"({"message": {"messageId": "d1", "status": "DRAFT"}})");
    listened(emailAliasesProvider);
    listened(sendingIdentitiesProvider);
    listened(mailboxProvider);
    (void)test::runUntilComplete(container_.future(emailAliasesProvider));
    box_.pack_start(caller_);
    overlay_.add(box_);
    window_.add(overlay_);
    window_.set_default_size(1280, 800);
    window_.show_all();
    test::pumpEvents();
  }

  // A quote's e-mail handed to the composer, with the files `pickLibraryFiles` picks when the screen offers them,
  // then sent.
  std::optional<MailboxComposeResult> sendQuoteEmail(MailboxLibraryFilePicker pickLibraryFiles = {}) {
    auto composing = showTessarelMailboxCompose(
        caller_, container_,
        {.to = {"jo@firm.example"}, .subject = "Quote ready for your approval: Roof", .body = "Hi Jo,"},
        pickLibraryFiles);
    test::pumpEvents();
    // dynamic_cast turns a null pointer into null, so a button that is not there gives nullptr
    // here and not a crash.
    auto* library = dynamic_cast<Gtk::Button*>(test::findWidgetByName(window_, "compose_add_library_attachment"));
    // Noted whether or not a picker was given, so a test can also check that the button was left
    // out.
    libraryOffered_ = library != nullptr;
    if (library && pickLibraryFiles) {
      library->clicked();
      test::pumpEvents();
    }
    auto* send = dynamic_cast<Gtk::Button*>(test::findWidgetByName(window_, "compose_send"));
    // Without a send button the result is empty, which fails the caller's comparison with
    // MailboxComposeResult::sent instead of dereferencing null.
    if (send == nullptr) return std::nullopt;
    send->clicked();
    test::pumpEvents();
    // Asked once and not waited for: the composer must have given its result after a single round
    // of events. If it has not, the caller sees an empty result and its comparison fails.
    return composing.isReady() ? composing.get() : std::nullopt;
  }

  // Gives an empty string while no alert is up, so runLoopUntil can poll it from before the alert
  // appears.
  [[nodiscard]] std::string alertTitle() {
    auto* title = dynamic_cast<Gtk::Label*>(test::findWidgetByName(window_, "mailbox_delivery_alert_title"));
    return title ? std::string(title->get_text()) : std::string();
  }

  bool libraryOffered_ = false;
  // Members are destroyed in reverse order, so the label goes first, then the box and the overlay,
  // and the window that holds them last.
  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Box box_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Label caller_{"quote"};
};

TEST_F(TessarelMailboxComposeTest, AQuotesEmailIsDraftedThenSentAndTheAlertSaysSent) {
  answer("POST", "/go-api/email-messages/d1/send", R"({"status": "sent"})");
  // SetUp has already made requests, such as the one for the aliases. Counting from here keeps
  // them out of the posts collected below.
  const std::size_t before = backend_.requests().size();
  EXPECT_EQ(sendQuoteEmail(), MailboxComposeResult::sent);
  // The alert depends on the backend's answer to the send and can come later than the composer's
  // own result, so it is waited for.
  ASSERT_TRUE(runLoopUntil([&] { return alertTitle() == "Message sent"; }));
  std::vector<std::string> posts;
  for (std::size_t i = before; i < backend_.requests().size(); ++i) {
    const test::FakeRequest& request = backend_.requests()[i];
    if (request.method == "POST") posts.push_back(request.path + " " + request.body);
  }
  // An assertion and not an expectation, because posts[0] and posts[1] are read below. Two posts
  // mean one draft and one send, with no second try of either.
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_FALSE(libraryOffered_) << "no library without the screen's picker";
  // Compared as one string, so the order of the keys counts too, and empty address lists, HTML and
  // attachments have to be present rather than left out.
  EXPECT_EQ(posts[0], R"(/go-api/email-aliases/enquiries/drafts {"toAddresses":["jo@firm.example"],"ccAddresses":[],)"
                      R"("bccAddresses":[],"replyToAddresses":[],"subject":"Quote ready for your approval: Roof",)"
                      R"("bodyText":"Hi Jo,","bodyHtml":"","attachments":[]})");
  EXPECT_EQ(posts[1], "/go-api/email-messages/d1/send {}");
  test::findWidgetAs<Gtk::Button>(window_, "mailbox_delivery_alert_ok")->clicked();
  test::pumpEvents();
  EXPECT_EQ(test::findWidgetByName(window_, "mailbox_delivery_alert"), nullptr);
}

TEST_F(TessarelMailboxComposeTest, AttachFromMyFilesAddsTheScreensLibraryFilesByReference) {
  answer("POST", "/go-api/email-messages/d1/send", R"({"status": "sent"})");
  int asked = 0;
  // The future is ready when returned, so the one round of events after the click in
  // sendQuoteEmail is enough for the file to be attached before the send is clicked.
  const MailboxLibraryFilePicker picker = [&asked](Gtk::Widget&, platform::ProviderContainer&) {
    ++asked;
    return platform::Future<std::optional<std::vector<PickedFile>>>::ready(std::vector<PickedFile>{
        {.id = "file-7", .name = "roof-plan.pdf", .contentType = "application/pdf", .size = 2048}});
  };
  EXPECT_EQ(sendQuoteEmail(picker), MailboxComposeResult::sent);
  EXPECT_TRUE(libraryOffered_);
  EXPECT_EQ(asked, 1);
  // The draft comes before its send, so once the send has been counted the draft is among the
  // recorded requests.
  ASSERT_TRUE(runLoopUntil([&] { return backend_.requestCount("POST", "/go-api/email-messages/d1/send") == 1; }));
  const test::FakeRequest* draft = nullptr;
  for (const test::FakeRequest& request : backend_.requests()) {
    // With more than one draft the last would be kept; with none the pointer stays null and the
    // assertion below stops the test.
    if (request.path == "/go-api/email-aliases/enquiries/drafts") draft = &request;
  }
  ASSERT_NE(draft, nullptr);
  const Json attachments = Json::parse(draft->body)["attachments"];
  ASSERT_EQ(attachments.size(), 1u) << draft->body;
  EXPECT_EQ(attachments[0]["assessmentFileId"], "file-7");
  EXPECT_EQ(attachments[0]["filename"], "roof-plan.pdf");
  EXPECT_EQ(attachments[0]["contentBase64"], "") << "a reference, not the bytes";
}

TEST_F(TessarelMailboxComposeTest, ACancelledLibraryPickAddsNothingAndSaysNothing) {
  answer("POST", "/go-api/email-messages/d1/send", R"({"status": "sent"})");
  // A cancelled pick is a future holding nullopt, which differs from a vector without files.
  const MailboxLibraryFilePicker cancelled = [](Gtk::Widget&, platform::ProviderContainer&) {
    return platform::Future<std::optional<std::vector<PickedFile>>>::ready(std::nullopt);
  };
  // Opened here and not through sendQuoteEmail, because the attachments and toasts have to be
  // looked at between the pick and the send.
  auto composing =
      showTessarelMailboxCompose(caller_, container_, {.to = {"jo@firm.example"}, .subject = "Quote"}, cancelled);
  test::pumpEvents();
  test::findWidgetAs<Gtk::Button>(window_, "compose_add_library_attachment")->clicked();
  test::pumpEvents();
  EXPECT_EQ(test::findWidgetByName(window_, "compose_attachment_0"), nullptr);
  EXPECT_TRUE(test::toastTexts(window_).empty());
  test::findWidgetAs<Gtk::Button>(window_, "compose_send")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return backend_.requestCount("POST", "/go-api/email-messages/d1/send") == 1; }));
  for (const test::FakeRequest& request : backend_.requests()) {
    if (request.path.ends_with("/drafts")) {
      EXPECT_EQ(Json::parse(request.body)["attachments"], Json::array());
    }
  }
  EXPECT_EQ(composing.get(), MailboxComposeResult::sent);
}

TEST_F(TessarelMailboxComposeTest, AnUnavailableSendIsOneRequestAndTheAlertSaysNotSent) {
  answer("POST", "/go-api/email-messages/d1/send", R"({"error": "Mail is down."})", 503);
  // The composer's result is still sent when the backend answers 503; only the alert tells of the
  // failure.
  EXPECT_EQ(sendQuoteEmail(), MailboxComposeResult::sent);
  ASSERT_TRUE(runLoopUntil([&] { return alertTitle() == "Message not sent"; }));
  // Counted after the alert is up, so a repeated send made before the failure was told would show
  // as 2.
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/email-messages/d1/send"), 1u);
}

TEST_F(TessarelMailboxComposeTest, TheAlertOfAScreenThatWentIsDropped) {
  answer("POST", "/go-api/email-messages/d1/send", R"({"status": "sent"})");
  // A managed label belongs to the box that holds it, so the removal below lets it go and the
  // pointer is not used after that. The composer is opened from this label because caller_ stays
  // in the window for the whole test.
  auto* screen = Gtk::make_managed<Gtk::Label>("another quote");
  box_.pack_start(*screen);
  // SetUp showed the widgets that existed then; this label was added later and has to be shown
  // separately.
  box_.show_all();
  auto composing = showTessarelMailboxCompose(*screen, container_, {.to = {"jo@firm.example"}, .subject = "Quote"});
  test::pumpEvents();
  box_.remove(*screen);  // the screen goes, the composer stays over the window
  test::pumpEvents();
  test::findWidgetAs<Gtk::Button>(window_, "compose_send")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return backend_.requestCount("POST", "/go-api/email-messages/d1/send") == 1; }));
  // Once the send has been seen, the loop is run until idle so that an alert would have had its
  // chance to appear. Without this the check below could pass simply by being too early.
  test::runUntilIdle();
  EXPECT_EQ(test::findWidgetByName(window_, "mailbox_delivery_alert"), nullptr);
}

}  // namespace
}  // namespace tessarel
