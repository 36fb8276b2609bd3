/*
 * Runs the sending-identities notifier against a scripted HTTP backend and checks how its cached
 * list follows the server's answers. The fixture scripts the first GET; each step then scripts one
 * answer, calls the notifier and reads the provider again. Steps within a test build on the list
 * the step before left, so their order matters. Two further tests cover a change made while the
 * first load is still held back, and a load whose body has the wrong shape.
 */
#include "shared/src/mailbox/providers/sending_identities_notifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/errors/api_error.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using test::runUntilComplete;

constexpr const char* kPath = "/go-api/email/sending-identities";
// sid-1 alone carries isDefault, so the other two also show that a missing flag reads as false.
constexpr const char* kIdentitiesList = R"({"sendingIdentities": [
    {"id": "sid-1", "kind": "SMTP", "status": "ACTIVE", "isDefault": true},
    {"id": "sid-2", "kind": "OAUTH_GOOGLE", "status": "ERROR"},
    {"id": "sid-3", "kind": "SMTP", "status": "PENDING"}]})";
const SmtpSettings kSettings{
    .displayName = "Office", .host = "smtp.example.com", .port = 587, .security = "starttls", .username = "office"};

// The ids in order, a default one marked with "*".
std::string identities(const SendingIdentitiesState& state) {
  std::string text;
  for (const SendingIdentityView& identity : state.identities) {
    // The separator depends on the text so far, so the first id gets none: a default sid-1
    // followed by sid-2 gives "sid-1* sid-2".
    text += (text.empty() ? "" : " ") + identity.id + (identity.isDefault ? "*" : "");
  }
  return text;
}

class SendingIdentitiesNotifierTest : public test::MailboxBackendTest {
 protected:
  SendingIdentitiesNotifierTest() { answer("GET", kPath, kIdentitiesList); }

  std::string loaded() {
    (void)runUntilComplete(container_.future(sendingIdentitiesProvider));
    // The value is dereferenced without a check, so this needs the load above to have succeeded.
    return identities(*container_.read(sendingIdentitiesProvider).value());
  }

  SendingIdentitiesNotifier& notifier = listened(sendingIdentitiesProvider);
};

TEST_F(SendingIdentitiesNotifierTest, EachChangeReachesTheLoadedListOnceTheServerAccepted) {
  EXPECT_EQ(loaded(), "sid-1* sid-2 sid-3");

  // The answer leaves out isDefault, so the new entry must appear without a star and sid-1 keeps
  // its own.
  answer("POST", kPath, R"({"sendingIdentity": {"id": "sid-4", "kind": "SMTP"}})");
  (void)runUntilComplete(notifier.createSmtpIdentity("new@example.com", kSettings, "pw"));
  EXPECT_EQ(loaded(), "sid-4 sid-1* sid-2 sid-3") << "a new identity comes first";

  // The updated identity comes bare here, while the POST above wraps it in "sendingIdentity".
  // sid-3 now sits at index 3, because sid-4 was put in front.
  answer("PATCH", std::string(kPath) + "/sid-3", R"({"id": "sid-3", "displayName": "Renamed"})");
  (void)runUntilComplete(notifier.updateIdentity("sid-3", kSettings, std::nullopt));
  // A password of nullopt means unchanged: the field is left out of the body rather than sent
  // empty.
  EXPECT_EQ(backend_.requests().back().body.find("smtpPassword"), std::string::npos);
  EXPECT_EQ(container_.read(sendingIdentitiesProvider).value()->identities[3].displayName, "Renamed");

  // The loaded status of sid-2 was ERROR; the test's answer alone moves it to active, with no
  // reload scripted.
  answer("POST", std::string(kPath) + "/sid-2/test", R"({"id": "sid-2", "status": "ACTIVE", "sentTo": "me@x.com"})");
  const SendingIdentityTestResult tested = runUntilComplete(notifier.testIdentity("sid-2"));
  EXPECT_EQ(tested.sentTo, "me@x.com");
  EXPECT_EQ(container_.read(sendingIdentitiesProvider).value()->identities[2].status, SendingIdentityStatus::active);

  // The call asks for sid-2 but the answer names sid-3. The star must land on sid-3 and leave
  // sid-1, which shows that the list follows the answer and not the argument.
  answer("PUT", std::string(kPath) + "/default", R"({"id": "sid-3", "isDefault": true})");
  (void)runUntilComplete(notifier.setDefaultIdentity("sid-2"));
  EXPECT_EQ(loaded(), "sid-4 sid-1 sid-2 sid-3*") << "the server's answer decides the default";

  // Clearing uses the same PUT path with an empty identityId. The "{}" answer names no identity,
  // so no entry may keep its star.
  answer("PUT", std::string(kPath) + "/default", "{}");
  runUntilComplete(notifier.clearDefaultIdentity());
  EXPECT_EQ(backend_.requests().back().body, R"({"identityId":""})");
  EXPECT_EQ(loaded(), "sid-4 sid-1 sid-2 sid-3");

  answer("DELETE", std::string(kPath) + "/sid-1", "");
  // sid-9 is not in the list: deleting it must neither throw nor disturb the other entries.
  answer("DELETE", std::string(kPath) + "/sid-9", "");
  runUntilComplete(notifier.deleteIdentity("sid-1"));
  runUntilComplete(notifier.deleteIdentity("sid-9"));
  EXPECT_EQ(loaded(), "sid-4 sid-2 sid-3");
}

TEST_F(SendingIdentitiesNotifierTest, WhileNothingIsLoadedOnlyTheServerChanges) {
  // The handler captures a copy of the hold while the test releases its own, so both copies act on
  // one shared state.
  test::FakeHold slow;
  backend_.on("GET", kPath, [slow](const test::FakeRequest&) {
    return test::FakeResponse{.status = 200, .body = kIdentitiesList, .hold = slow};
  });
  clock_.setAutoAdvance(false);
  platform::Future<SendingIdentitiesState> loading = container_.future(sendingIdentitiesProvider);
  ASSERT_TRUE(test::runLoopUntil([&slow] { return slow.held() == 1; }));
  answer("PUT", std::string(kPath) + "/default", R"({"id": "sid-2", "isDefault": true})");
  (void)runUntilComplete(notifier.setDefaultIdentity("sid-2"));
  EXPECT_FALSE(container_.read(sendingIdentitiesProvider).hasValue());
  slow.release();
  (void)runUntilComplete(loading);
  // The held GET still says sid-1 is the default, and the list is shown as it came: the earlier
  // answer for sid-2 is not merged into it.
  EXPECT_EQ(identities(*container_.read(sendingIdentitiesProvider).value()), "sid-1* sid-2 sid-3");
}

TEST_F(SendingIdentitiesNotifierTest, AFailedLoadIsLoggedAndRecordedAndATestIsTriedOnce) {
  // A text where a list is expected makes the load fail in parsing, although the request itself
  // was answered.
  answer("GET", kPath, R"({"sendingIdentities": "none"})");
  EXPECT_THROW(runUntilComplete(container_.future(sendingIdentitiesProvider), std::chrono::seconds(60)), JsonTypeError);
  EXPECT_TRUE(logged("Failed to load sending identities: "));
  EXPECT_EQ(lastRecordedContext(), "sendingIdentitiesProvider");

  answer("POST", std::string(kPath) + "/sid-2/test", R"({"error": "timeout"})", 503);
  EXPECT_THROW(runUntilComplete(notifier.testIdentity("sid-2")), ServerError);
  // One request despite the 503: repeating the POST could send a second test message.
  EXPECT_EQ(backend_.requestCount("POST", std::string(kPath) + "/sid-2/test"), 1u);
}

}  // namespace
}  // namespace tessarel
