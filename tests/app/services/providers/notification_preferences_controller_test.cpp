/*
 * Checks how notification preferences are read from a reply and how the controller changes them
 * through one path, GET to load and PUT to save. A change of one channel is shown at once, sent as
 * that entry alone, and then settled by the reply: success replaces the whole list, failure puts
 * back the one entry. The controller tests share a fixture that keeps the provider watched, and
 * most start from a list loaded beforehand, since a change to a source that isn't listed sends
 * nothing. The last test follows the state across a change of user.
 */
#include "app/services/providers/notification_preferences_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/format_error.h"
#include "platform/state/provider_container.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::notification_preferences_controller_test {
namespace {

constexpr const char* kPath = "/go-api/notifications/preferences";

constexpr const char* kTwoSources = R"({"sources": [
  {"source": "ticket_created", "label": "Ticket created", "description": "A ticket was opened",
   "channels": ["in_app", "push", "email"], "inApp": true, "push": true, "email": false, "customized": true},
  {"source": "share_granted", "label": "Shared", "channels": ["in_app"], "inApp": true}]})";

TEST(NotificationPreferenceSourceTest, TheReaderKeepsOnlyKnownChannelsAndTrueBooleans) {
  // Malformed values are dropped or replaced by a default one by one, and the rest of the entry is
  // still read: of "push", "fax" and 3 just push stays.
  const auto sources = NotificationPreferencesService::parseSources(R"({"sources": [
    {"source": "ticket_created", "channels": ["push", "fax", 3], "inApp": "true", "push": true},
    {"source": null, "label": null, "channels": "push"},
    {}]})");
  ASSERT_EQ(sources.size(), 3U);
  EXPECT_EQ(sources[0].channels, std::vector<SystemNotificationChannel>{SystemNotificationChannel::push});
  EXPECT_TRUE(sources[0].supportsPush());
  EXPECT_FALSE(sources[0].supportsEmail());
  EXPECT_FALSE(sources[0].inApp) << "the text true is no boolean";
  EXPECT_TRUE(sources[0].push);
  // A null source falls back to this value instead of failing the list.
  EXPECT_EQ(sources[1].source, SystemNotificationSource::adminManual);
  EXPECT_EQ(sources[1].label, "");
  EXPECT_FALSE(sources[1].supportsPush()) << "channels that are no list support nothing";
  EXPECT_EQ(sources[2].description, "");
  EXPECT_TRUE(sources[2].channels.empty());
  // What is sent back holds the source and its three flags; label, description and channels stay
  // out. The comparison is on text, so it fixes the key order too.
  EXPECT_EQ(sources[0].toJson().dump(), R"({"source":"ticket_created","inApp":false,"push":true,"email":false})");
}

TEST(NotificationPreferenceSourceTest, AReplyWithoutASourcesListFailsWithItsOwnMessage) {
  for (const char* body : {"{}", R"({"sources": null})", R"({"sources": {}})"}) {
    try {
      static_cast<void>(NotificationPreferencesService::parseSources(body));
      ADD_FAILURE() << body;
    } catch (const FormatError& error) {
      EXPECT_STREQ(error.what(), "Preferences response missing sources.") << body;
    }
  }
  EXPECT_ANY_THROW(static_cast<void>(NotificationPreferencesService::parseSources(R"({"sources": [1]})")));
}

class NotificationPreferencesControllerTest : public test::ProvidersTest {
 protected:
  // Fetched from the container on each call, so that after a change of user the tests talk to
  // whatever notifier is current.
  NotificationPreferencesController& controller() {
    return container_.notifier(notificationPreferencesControllerProvider);
  }
  const NotificationPreferencesState& state() { return controller().state(); }
  // Forgets the load's own request, so onlyRequest() and the counts that follow see just what the
  // test sends.
  void loaded(const std::string& body = kTwoSources) {
    backend_.respond("GET", kPath, 200, body);
    test::runUntilComplete(controller().load());
    backend_.clearRequests();
  }

  platform::ProviderSubscription watching_ = watch(notificationPreferencesControllerProvider);
};

TEST_F(NotificationPreferencesControllerTest, LoadingFetchesTheListAndAFailedReloadKeepsIt) {
  backend_.respond("GET", kPath, 200, kTwoSources);
  auto loading = controller().load();
  // Read before the event loop runs: the flag is set by the call itself, not by the reply.
  EXPECT_TRUE(state().isLoading);
  test::runUntilComplete(std::move(loading));
  expectOnlySignedRequest("GET", kPath, "load");
  ASSERT_EQ(state().sources.size(), 2U);
  EXPECT_EQ(state().sources[0].label, "Ticket created");
  EXPECT_FALSE(state().isLoading);

  for (const char* body : {"{}", R"({"sources": null})"}) {
    backend_.respond("GET", kPath, 200, body);
    test::runUntilComplete(controller().load());
    EXPECT_EQ(state().errorMessage, "Preferences response missing sources.") << body;
    EXPECT_EQ(state().sources.size(), 2U) << body;
  }
}

TEST_F(NotificationPreferencesControllerTest, SwitchingOneChannelSendsThatEntryAloneAndTakesTheReply) {
  loaded();
  // The reply has one entry where the loaded list had two, so taking the reply as a whole can be
  // told from merging it.
  backend_.respond("PUT", kPath, 200, R"({"sources": [{"source": "ticket_created", "email": true}]})");
  auto saving =
      controller().setChannel(SystemNotificationSource::ticketCreated, SystemNotificationChannel::email, true);
  EXPECT_TRUE(state().sources[0].email) << "shown before the reply";
  EXPECT_TRUE(state().isSaving);
  test::runUntilComplete(std::move(saving));
  const test::FakeRequest& sent = onlyRequest();
  EXPECT_EQ(sent.method, "PUT");
  EXPECT_EQ(sent.path, kPath);
  // The entry goes out with its three flags, the two unchanged ones as they were loaded.
  EXPECT_EQ(
      parseJson(sent.body),
      parseJson(R"({"preferences": [{"source": "ticket_created", "inApp": true, "push": true, "email": true}]})"));
  ASSERT_EQ(state().sources.size(), 1U) << "the reply replaces the whole list";
  EXPECT_FALSE(state().isSaving);

  backend_.clearRequests();
  test::runUntilComplete(
      controller().setChannel(SystemNotificationSource::emailSent, SystemNotificationChannel::push, true));
  EXPECT_TRUE(backend_.requests().empty()) << "an unlisted source sends nothing";
}

TEST_F(NotificationPreferencesControllerTest, AFailedChangeRestoresOnlyItsOwnEntry) {
  loaded();
  // Holds back the refusal of the first change until the second one has been accepted.
  test::FakeHold hold;
  backend_.on("PUT", kPath, [hold](const test::FakeRequest& request) -> test::FakeResponse {
    if (parseJson(request.body)["preferences"][0]["source"] == "ticket_created") {
      return test::FakeResponse{.status = 400, .body = R"({"message": "refused"})", .hold = hold};
    }
    // This reply still shows email on for the first entry, as the pending change does, so the
    // later refusal must undo it in a list that has been replaced meanwhile.
    return test::FakeResponse{.body = R"({"sources": [
      {"source": "ticket_created", "channels": ["push", "email"], "inApp": true, "push": true, "email": true},
      {"source": "share_granted", "channels": ["in_app"], "inApp": false}]})"};
  });
  auto failing =
      controller().setChannel(SystemNotificationSource::ticketCreated, SystemNotificationChannel::email, true);
  test::runUntilComplete(
      controller().setChannel(SystemNotificationSource::shareGranted, SystemNotificationChannel::inApp, false));
  hold.release();
  test::runUntilComplete(std::move(failing));
  ASSERT_EQ(state().sources.size(), 2U);
  EXPECT_FALSE(state().sources[0].email) << "the refused change is undone";
  // Going back to a copy of the list from before the first change would turn the second entry's
  // inApp on again.
  EXPECT_FALSE(state().sources[1].inApp) << "the later accepted change stays";
  ASSERT_TRUE(state().errorMessage);
  EXPECT_FALSE(state().isSaving);

  backend_.respond("PUT", kPath, 200, kTwoSources);
  test::runUntilComplete(
      controller().setChannel(SystemNotificationSource::shareGranted, SystemNotificationChannel::inApp, true));
  EXPECT_FALSE(state().errorMessage) << "the next change clears the error";
}

TEST_F(NotificationPreferencesControllerTest, TheNextUserNeverSeesKeepsOrSendsThePreviousUsersMatrix) {
  loaded();
  ASSERT_TRUE(state().hasContent());

  signInAsAnotherUser();
  EXPECT_FALSE(state().hasContent()) << "the matrix went with its user";

  backend_.respond("GET", kPath, 500, R"({"message": "down"})");
  test::runUntilComplete(controller().load());
  EXPECT_FALSE(state().hasContent()) << "a failed load has no earlier list to keep";
  EXPECT_TRUE(state().errorMessage.has_value());

  // The new user's list is empty, so the source counts as unlisted and the call ends before a
  // request.
  test::runUntilComplete(
      controller().setChannel(SystemNotificationSource::ticketCreated, SystemNotificationChannel::push, false));
  EXPECT_EQ(backend_.requestCount("PUT", kPath), 0U) << "nothing of the first user's flags is sent";
}

}  // namespace
}  // namespace tessarel::notification_preferences_controller_test
