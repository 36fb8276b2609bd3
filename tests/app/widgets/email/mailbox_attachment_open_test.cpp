/*
 * Opens mailbox attachments against a fake backend and checks the requests, log lines, toasts and
 * previews that result. The load tests follow a download through its first try, the re-reading of
 * the message for a new address and the single second try. The later fixtures build on the same
 * helpers and add a window, first with an overlay for the toasts, then with a router whose preview
 * page records the item pushed to it.
 */
#include "app/widgets/email/mailbox_attachment_open.h"

#include <gtest/gtest.h>

#include <gtkmm.h>

#include <any>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/route_paths.h"
#include "platform/http/transport_error.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "shared/src/mailbox/models/mailbox_message.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "shared/src/services/files/file_viewer_item.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/hostile_file_names.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// Everything from the first ? or # on is cut, and an address with neither is left as it is.
TEST(MailboxUrlForLogTest, TheSigningQueryIsDropped) {
  for (const auto& [url, shown] :
       {std::pair{"https://files.example/a/b.pdf?X-Sig=secret", "https://files.example/a/b.pdf"},
        std::pair{"https://files.example/a#part", "https://files.example/a"},
        std::pair{"https://files.example/a", "https://files.example/a"}}) {
    EXPECT_EQ(mailboxUrlForLog(url), shown);
  }
}

class MailboxAttachmentLoadTest : public test::MailboxBackendTest {
 protected:
  void SetUp() override { listened(mailboxProvider); }

  // The message m1 read again, its attachment a1 at `path`.
  void refreshedAt(const std::string& path) {
    // The download address in the answer is built on the fake backend's own base, so a second try
    // lands there too and appears among its requests.
    answer("GET", "/go-api/email-messages/m1",
           R"({"messageId": "m1", "attachments": [{"id": "a1", "name": "plan.pdf", "downloadUrl": ")" +
               backend_.baseUrl() + path + R"("}]})");
  }
  // a1 of m1 at `path` (none: no address).
  [[nodiscard]] MailboxAttachment attachmentAt(const std::string& path) const {
    MailboxAttachment attachment{.id = "a1", .name = "plan.pdf", .contentType = "application/pdf"};
    if (!path.empty()) attachment.downloadUrl = backend_.baseUrl() + path;
    return attachment;
  }
  void holdAt(const std::string& path) {
    // The answer is held back, so the request stays open until the client gives up.
    backend_.on("GET", path, [](const test::FakeRequest&) { return test::FakeResponse{.hold = test::FakeHold()}; });
  }

  MailboxDownloadedAttachment load(const std::string& path) {
    return test::runUntilComplete(
        loadMailboxAttachment(container_, MailboxMessage{.messageId = "m1"}, attachmentAt(path)));
  }
};

TEST_F(MailboxAttachmentLoadTest, WithoutAnAddressOrWithOneThatIsNoUriNothingIsSent) {
  EXPECT_THROW(load(""), MailboxAttachmentMissingError);
  MailboxAttachment unusable = attachmentAt("");
  // A relative address has no scheme or host, so loading fails before any request. The log line
  // names it without its query.
  unusable.downloadUrl = "files/a1?sig=s3cret";
  EXPECT_THROW(test::runUntilComplete(loadMailboxAttachment(container_, MailboxMessage{.messageId = "m1"}, unusable)),
               std::runtime_error);
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_TRUE(logged("Unparseable attachment URL \"files/a1\" for message m1"));
}

TEST_F(MailboxAttachmentLoadTest, AFailedAnswerIsTriedOnceMoreWithTheRefreshedAddress) {
  for (const unsigned status : {403u, 404u, 500u}) {
    // Clears the previous round's requests, so the exact list below covers one status only.
    backend_.clearRequests();
    answer("GET", "/files/a1-old", "", status);
    backend_.on("GET", "/files/a1-new", [](const test::FakeRequest&) {
      return test::FakeResponse{.body = "%PDF-1.4", .contentType = "application/x-pdf"};
    });
    // The message now gives a different address from the one that failed, which is the condition
    // for a second try. The expected order is old address, message, new address.
    refreshedAt("/files/a1-new");
    const MailboxDownloadedAttachment loaded = load("/files/a1-old?sig=1");
    EXPECT_EQ(loaded.bytes, "%PDF-1.4") << status;
    // The attachment itself says application/pdf, so this shows that the answer's header wins.
    EXPECT_EQ(loaded.contentType, "application/x-pdf") << "the answer's own type";
    EXPECT_EQ(requestLines(), (std::vector<std::string>{"GET /files/a1-old?sig=1", "GET /go-api/email-messages/m1",
                                                        "GET /files/a1-new"}))
        << status;
    for (const test::FakeRequest& request : backend_.requests()) {
      if (request.path.starts_with("/files/")) {
        // Requests to a file address must go out without the Authorization header, on the first
        // try and on the second.
        EXPECT_FALSE(request.headers.has("Authorization")) << request.path;
      }
    }
  }
  EXPECT_TRUE(logged("Attachment download failed for message m1: HTTP 403"));
}

TEST_F(MailboxAttachmentLoadTest, AnUnchangedAddressOrASecondFailureFails) {
  answer("GET", "/files/a1-old", "", 403);
  // The refreshed address equals the failed one, so asking again would be pointless: the count
  // stays at one.
  refreshedAt("/files/a1-old");
  EXPECT_THROW(load("/files/a1-old"), std::runtime_error);
  EXPECT_EQ(backend_.requestCount("GET", "/files/a1-old"), 1u);

  // Here the address does change but is refused as well. One request to it shows that the second
  // try is also the last.
  answer("GET", "/files/a1-new", "", 403);
  refreshedAt("/files/a1-new");
  EXPECT_THROW(load("/files/a1-old"), std::runtime_error);
  EXPECT_EQ(backend_.requestCount("GET", "/files/a1-new"), 1u);
}

TEST_F(MailboxAttachmentLoadTest, ATimeOutOrALostAnswerFailsWithoutARefresh) {
  holdAt("/files/slow");
  const auto start = clock_.now();
  (void)test::failureOf<platform::TimeoutError>(
      loadMailboxAttachment(container_, MailboxMessage{.messageId = "m1"}, attachmentAt("/files/slow?sig=s3cret")));
  // The wait is exactly thirty seconds by the fixture's clock; the equality allows no tolerance.
  EXPECT_EQ(std::chrono::duration<double>(clock_.now() - start).count(), 30.0);
  backend_.on("GET", "/files/cut",
              [](const test::FakeRequest&) { return test::FakeResponse{.fault = test::FakeFault::closeBeforeHead}; });
  EXPECT_ANY_THROW(load("/files/cut"));
  // Only an answer with a failing status leads to a new address. Neither the time-out nor the
  // dropped connection read the message again.
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/email-messages/m1"), 0u);
  EXPECT_TRUE(logged("Failed to download attachment a1 of message m1: "));
  // No log line may contain the query's value, whichever step wrote it.
  for (const std::string& line : test::bufferedLogMessages()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

// The toasts of the attachment card as a user meets them, over a window's overlay.
class MailboxAttachmentToastTest : public MailboxAttachmentLoadTest, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // This override replaces the inherited SetUp, so it has to be called by name to keep
    // mailboxProvider listened to.
    MailboxAttachmentLoadTest::SetUp();
    overlay_.add(*card_);
    window_.add(overlay_);
    window_.show_all();
    test::pumpEvents();
  }

  // The toast opening the attachment at `path` ended in.
  std::string openedToast(const std::string& path) {
    // Waits for the whole opening, then takes the newest toast, since toasts of earlier openings
    // may still be on screen.
    test::runUntilComplete(
        openMailboxAttachment(*card_, container_, MailboxMessage{.messageId = "m1"}, attachmentAt(path)));
    const std::vector<std::string> toasts = test::toastTexts(window_);
    return toasts.empty() ? std::string() : toasts.back();
  }

  Gtk::Window window_;
  Gtk::Overlay overlay_;
  // Held by pointer so that a test can destroy the card alone while the window and overlay live
  // on.
  std::unique_ptr<Gtk::Label> card_ = std::make_unique<Gtk::Label>("plan.pdf");
};

TEST_F(MailboxAttachmentToastTest, EachFailureToastsItsTextAndAMissingAddressSendsNothing) {
  EXPECT_EQ(openedToast(""), "This attachment has no downloadable content.");
  EXPECT_TRUE(backend_.requests().empty());

  answer("GET", "/files/gone", "", 403);
  refreshedAt("/files/gone");
  EXPECT_EQ(openedToast("/files/gone"), "Failed to load the attachment.") << "an unchanged address";

  holdAt("/files/slow");
  EXPECT_EQ(openedToast("/files/slow"), "Failed to load the attachment.") << "a time-out";
  // The count covers the whole test: the refused download read the message once, and the time-out
  // after it added nothing.
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/email-messages/m1"), 1u) << "only the refused one read the message";
}

TEST_F(MailboxAttachmentToastTest, ACardThatWentMeanwhileGetsNoToast) {
  holdAt("/files/slow");
  platform::Future<void> opening =
      openMailboxAttachment(*card_, container_, MailboxMessage{.messageId = "m1"}, attachmentAt("/files/slow"));
  // The card may go only after the download has really begun; otherwise the test would not cover
  // an opening in progress.
  ASSERT_TRUE(test::runLoopUntil([this] { return backend_.requestCount("GET", "/files/slow") == 1; }));
  card_.reset();
  // The held download still has to end by itself. The opening must then complete without touching
  // the destroyed card, and no toast appears.
  test::runUntilComplete(std::move(opening));
  EXPECT_TRUE(test::toastTexts(window_).empty());
}

// An attachment opened from its card in a routed window, as the mailbox does: the preview it pushes names the file.
class MailboxAttachmentNameTest : public MailboxAttachmentLoadTest, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    MailboxAttachmentLoadTest::SetUp();
    platform::RouterConfig config;
    platform::Route mail;
    mail.path = "/mail";
    mail.page = [](const platform::RouteState&) -> Gtk::Widget* {
      auto* card = Gtk::make_managed<Gtk::Label>("card");
      card->set_name("mail_card");
      return card;
    };
    platform::Route preview;
    preview.path = kFilePreviewLocation;
    preview.page = [this](const platform::RouteState& state) -> Gtk::Widget* {
      // The casts throw if the payload or its item has another type, so the preview page also
      // checks how the opening packs the file.
      const auto& payload = std::any_cast<const platform::RoutePayloadMap&>(state.payload);
      previewed_ = std::any_cast<std::shared_ptr<FileViewerItem>>(payload.at("item"));
      return Gtk::make_managed<Gtk::Label>("preview");
    };
    config.routes = {mail, preview};
    router_ = platform::Router::create(std::move(config));
    router_->start("/mail");
    window_.add(*Gtk::make_managed<platform::RouterView>(router_));
    window_.show_all();
    test::pumpEvents();
  }

  std::shared_ptr<platform::Router> router_;
  Gtk::Window window_;
  std::shared_ptr<FileViewerItem> previewed_;
};

TEST_F(MailboxAttachmentNameTest, EveryHostileNameReachesThePreviewAndItsSaveAsOneSafeFileName) {
  answer("GET", "/files/ok", "bytes");
  for (const test::HostileFileName& row : test::hostileFileNames()) {
    SCOPED_TRACE(row.label);
    // Reset for each name, so the wait below cannot end on the item of the previous round.
    previewed_.reset();
    MailboxAttachment attachment = attachmentAt("/files/ok");
    attachment.name = row.name;
    // Looked up again in each round, because the preview has been pushed over the card's page and
    // popped since.
    Gtk::Widget* card = test::findWidgetByName(window_, "mail_card");
    ASSERT_NE(card, nullptr);
    test::runUntilComplete(openMailboxAttachment(*card, container_, MailboxMessage{.messageId = "m1"}, attachment));
    ASSERT_TRUE(test::runLoopUntil([this] { return previewed_ != nullptr; }));
    // A name of which nothing usable remains is replaced by Attachment, so the preview always has
    // a name to show.
    EXPECT_EQ(previewed_->name, row.safe.empty() ? "Attachment" : row.safe);
    // Returns to the mail page, where the next round looks for the card.
    router_->pop();
    test::pumpEvents();
  }
}

}  // namespace
}  // namespace tessarel
