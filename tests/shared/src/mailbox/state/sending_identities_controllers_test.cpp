/*
 * Drives the controllers behind the SMTP dialog and the list of sending identities against a fake
 * backend. The fixture registers answers by method and path, and each test then calls a
 * controller, runs the loop until the controller's state, the toasts or the request count shows
 * that the work is finished, and compares what was sent and reported. Answers can be registered
 * again in mid-test, which is how a failing mailbox test later passes. Submitting, connecting and
 * testing are asynchronous, so results are read only after such a wait.
 */
#include "shared/src/mailbox/state/sending_identities_controllers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/mailbox/providers/sending_identities_notifier.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

constexpr const char* kPath = "/go-api/email/sending-identities";
constexpr const char* kPresets = R"({"presets": [
    {"provider": "Mail One", "host": "smtp.one.example", "port": 465, "security": "ssl_tls",
     "usernameHint": "you@one.example", "passwordHint": "16 letters"},
    {"provider": "Mail Two", "host": "smtp.two.example", "port": 587, "security": "starttls"}]})";
// Searched for later in the request body, where it must appear, and in the buffered log records,
// where it must not.
constexpr const char* kSecret = "pw-never-shown-9";

class SendingIdentitiesControllersTest : public test::MailboxBackendTest {
 protected:
  // The answers are registered before the provider is first listened to, and the loop runs until
  // its future completes, so each test begins with a loaded, empty list.
  SendingIdentitiesControllersTest() {
    answer("GET", kPath, R"({"sendingIdentities": []})");
    answer("GET", std::string(kPath) + "/smtp-presets", kPresets);
    (void)listened(sendingIdentitiesProvider);
    (void)test::runUntilComplete(container_.future(sendingIdentitiesProvider));
  }

  // Records level and text as one string, which lets a test compare kinds, wording and order at
  // once. The callback captures the fixture, so it must not outlive it.
  MailboxConfig::Notice toast() {
    return [this](MailboxToastLevel level, const std::string& message) {
      toasts_.push_back(toString(level) + " " + message);
    };
  }

  // Keeps the order of sending, so front() is the earliest request of that method.
  [[nodiscard]] std::vector<std::string> sent(const std::string& method) const {
    std::vector<std::string> bodies;
    for (const test::FakeRequest& request : backend_.requests()) {
      if (request.method == method) bodies.push_back(request.path + " " + request.body);
    }
    return bodies;
  }

  // The dialog's controller for a new mailbox, opened as the dialog opens it.
  SmtpDialogController& dialog() {
    SmtpDialogController& dialog = listened(smtpDialogControllerProvider(""));
    dialog.open(std::nullopt);
    return dialog;
  }

  std::vector<std::string> toasts_;
};

TEST_F(SendingIdentitiesControllersTest, TheFormIsCheckedBeforeAnythingIsSent) {
  SmtpDialogController& dialog = this->dialog();
  // Each case breaks one rule and fills in the rest: no from address, a port one above the TCP
  // maximum of 65535, no password. The same dialog is reused, so each submit must replace the
  // failure left by the one before.
  const struct {
    SmtpFormFields fields;
    const char* failure;
  } cases[] = {
      {{.host = "smtp.one.example", .port = "465", .password = "x"}, "Enter the from address."},
      {{.fromAddress = "me@x.example", .host = "smtp.one.example", .port = "65536", .password = "x"},
       "Enter a valid host and port."},
      {{.fromAddress = "me@x.example", .host = "smtp.one.example", .port = "465"}, "Enter the app password."},
  };
  for (const auto& c : cases) {
    dialog.fields = c.fields;
    dialog.submit(toast());
    EXPECT_EQ(dialog.failure(), c.failure);
    EXPECT_EQ(dialog.submitLabel(), "Test again");
  }
  EXPECT_TRUE(sent("POST").empty());
}

TEST_F(SendingIdentitiesControllersTest, ATypedHostAndSecurityShowTheirPresetAndPickingOneFillsTheServer) {
  SmtpDialogController& dialog = this->dialog();
  // The presets arrive asynchronously, and matching or applying one before then would find an
  // empty list.
  ASSERT_TRUE(test::runLoopUntil([&] { return dialog.presets().size() == 2; }));
  EXPECT_FALSE(dialog.shownPreset());
  // The spaces around the host must not prevent a match, but host alone is not enough while the
  // security still differs.
  dialog.fields.host = " smtp.two.example ";
  EXPECT_FALSE(dialog.shownPreset()) << "the security must match too";
  dialog.fields.security = "starttls";
  EXPECT_EQ(dialog.shownPreset(), 1u);
  dialog.applyPreset(0);
  EXPECT_EQ(dialog.fields.host, "smtp.one.example");
  EXPECT_EQ(dialog.fields.port, "465");
  EXPECT_EQ(dialog.fields.security, "ssl_tls");
}

TEST_F(SendingIdentitiesControllersTest, AFailedTestKeepsTheMailboxAndTheNextSubmitUpdatesItWithoutThePassword) {
  SmtpDialogController& dialog = this->dialog();
  answer("POST", kPath,
         R"({"sendingIdentity": {"id": "sid-1", "kind": "SMTP", "fromAddress": "me@x.example", "status": "PENDING"}})");
  // The mailbox is created but its test is refused, so the dialog has to remember the new id while
  // still showing a failure.
  answer("POST", std::string(kPath) + "/sid-1/test", R"({"error": "Authentication failed: bad password"})", 400);
  dialog.fields = {.fromAddress = " me@x.example ",
                   .host = "smtp.invalid.example",
                   .port = "465",
                   .username = "me",
                   .password = kSecret};
  dialog.submit(toast());
  // Checked before the loop runs again: submit returns with the work still pending.
  EXPECT_TRUE(dialog.busy());
  EXPECT_EQ(dialog.progress(), "Saving mailbox…");
  ASSERT_TRUE(test::runLoopUntil([&] { return !dialog.busy(); }));
  EXPECT_EQ(dialog.failure(), "Authentication failed: bad password");
  EXPECT_EQ(dialog.identityId(), "sid-1");
  EXPECT_EQ(dialog.cancelLabel(), "Close");
  EXPECT_EQ(dialog.submitLabel(), "Test again");
  EXPECT_EQ(dialog.passwordLabel(), "App password (leave blank to keep current)");
  EXPECT_FALSE(dialog.done());
  EXPECT_TRUE(logged("SMTP identity test failed: "));

  // The dialog now holds sid-1, so the second submit has to go out as a PATCH on that id instead
  // of creating another mailbox. The test path is answered again, this time with success.
  answer("PATCH", std::string(kPath) + "/sid-1",
         R"({"id": "sid-1", "kind": "SMTP", "fromAddress": "me@x.example", "status": "PENDING"})");
  answer("POST", std::string(kPath) + "/sid-1/test",
         R"({"id": "sid-1", "status": "ACTIVE", "fromAddress": "me@x.example", "sentTo": "me@x.example"})");
  dialog.fields.host = "smtp.one.example";
  dialog.fields.password.clear();
  dialog.submit(toast());
  ASSERT_TRUE(test::runLoopUntil([&] { return dialog.done(); })) << "the dialog closes on a passed test";
  EXPECT_EQ(toasts_, std::vector<std::string>{"MailboxToastLevel.success Test message sent from me@x.example to "
                                              "me@x.example."});
  const std::vector<std::string> patches = sent("PATCH");
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0].find("smtpPassword"), std::string::npos) << "an empty field keeps the stored password";
  // The first POST is the one that created the mailbox, and it must carry the password; later
  // POSTs are only tests.
  EXPECT_NE(sent("POST").front().find(std::string("\"smtpPassword\":\"") + kSecret), std::string::npos);

  for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
    EXPECT_EQ(record.dump().find(kSecret), std::string::npos) << "no log or telemetry record holds the password";
  }
}

TEST_F(SendingIdentitiesControllersTest, ASignInOpensOnlyAWebAddressAndAnEmptyOneWarns) {
  std::vector<std::string> opened;
  SendingIdentitiesController& actions = listened(sendingIdentitiesControllerProvider);
  const SendingIdentitiesController::Opener opener = [&](std::string url) {
    opened.push_back(url);
    return platform::Future<void>::ready();
  };
  // Neither address may be opened: an empty one gives a warning that the service is not available,
  // and one with the file scheme gives an error.
  answer("POST", std::string(kPath) + "/oauth/google/start", R"({"authUrl": "", "state": "s"})");
  answer("POST", std::string(kPath) + "/oauth/microsoft/start", R"({"authUrl": "file:///etc/passwd", "state": "s"})");
  actions.connect("google", "Google", toast(), opener);
  actions.connect("microsoft", "Microsoft", toast(), opener);
  ASSERT_TRUE(test::runLoopUntil([&] { return toasts_.size() == 2; }));
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(toasts_, (std::vector<std::string>{"MailboxToastLevel.warning Google sending is not available yet.",
                                               "MailboxToastLevel.error Could not start Microsoft sign-in."}));

  answer("POST", std::string(kPath) + "/oauth/google/start",
         R"({"authUrl": "https://signin.example/a", "state": "s"})");
  // A successful start is expected to add exactly two requests, the POST and the new read of the
  // list, so the wait counts from here.
  const std::size_t before = backend_.requests().size();
  actions.connect("google", "Google", toast(), opener);
  ASSERT_TRUE(test::runLoopUntil([&] { return backend_.requests().size() == before + 2; }));
  EXPECT_EQ(opened, std::vector<std::string>{"https://signin.example/a"});
  EXPECT_EQ(requestLines().back(), std::string("GET ") + kPath) << "the list is read again";
}

TEST_F(SendingIdentitiesControllersTest, ARowTestReportsWhereTheMessageWentOrReloadsAfterAFailure) {
  SendingIdentitiesController& actions = listened(sendingIdentitiesControllerProvider);
  const SendingIdentityView identity{.id = "sid-1", .fromAddress = "me@x.example"};
  // With an empty sentTo the toast leaves out the recipient and names only the from address.
  answer("POST", std::string(kPath) + "/sid-1/test", R"({"id": "sid-1", "status": "ACTIVE", "sentTo": ""})");
  actions.test(identity, toast());
  // A second call while the first is still running must not start another test; the expected
  // toasts below hold a single success.
  actions.test(identity, toast());
  EXPECT_TRUE(actions.testing("sid-1"));
  ASSERT_TRUE(test::runLoopUntil([&] { return !actions.testing("sid-1"); }));
  answer("POST", std::string(kPath) + "/sid-1/test", R"({"error": "Login refused"})", 400);
  actions.test(identity, toast());
  ASSERT_TRUE(test::runLoopUntil([&] { return !actions.testing("sid-1"); }));
  EXPECT_EQ(toasts_, (std::vector<std::string>{"MailboxToastLevel.success Test message sent from me@x.example.",
                                               "MailboxToastLevel.error Login refused"}));
  // Nothing runs the loop between the end of testing and this check, so the reload must already
  // have been requested by then.
  EXPECT_EQ(requestLines().back(), std::string("GET ") + kPath);
}

}  // namespace
}  // namespace tessarel
