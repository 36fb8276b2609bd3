// The colleagues' sessions as the chat panel reads them, against the fake backend: watched reads that follow the
// notifier and the company's members, and the two calls passed on to the notifier.

#include "app/services/chat/peer_sessions_source_adapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/services/providers/company_members_provider.h"
#include "platform/state/provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/providers/chat/peer_sessions_notifier.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::peer_sessions_source_adapter_test {
namespace {

constexpr const char* kMembersPath = "/go-api/companies/c1/members";

// What a view reading the adapter shows: rebuilt whenever a watched read changes.
const auto shownFirstNamesProvider =
    platform::Provider<std::vector<std::string>>("shownFirstNamesProvider", [](platform::Ref& ref) {
      std::vector<std::string> shown;
      for (const PeerSession& session : PeerSessionsSourceAdapter(ref, "pa1").sessions()) {
        shown.push_back(session.firstName.value_or("-"));
      }
      return shown;
    });

class PeerSessionsSourceAdapterTest : public test::ProvidersTest {
 protected:
  PeerSessionsSourceAdapterTest() {
    backend_.respond("GET", "/go-api/companies", 200,
                     R"({"userRoles":[{"id":"r1","entity":{"id":"c1","userType":"COMPANY"}}]})");
    backend_.respond(
        "GET", kMembersPath, 200,
        R"({"userRoles":[{"id":"m1","user":{"id":"u1","email":" Ann@Example.NZ ","firstName":" Ann "}}]})");
    backend_.respond("GET", "/go-api/agent/sessions/by-assessment/pa1", 200,
                     R"({"sessions":[{"session_id":"p1","user_email":"ann@example.nz","status":"running"},
                                     {"session_id":"p2","user_email":"ann@example.nz","first_name":"Annie"}]})");
    backend_.respond("GET", "/go-api/agent/sessions/p1/state", 200, R"({"version":2,"streaming_text":"Hi"})");
  }

  std::vector<std::string> shown() {
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
    return container_.read(shownFirstNamesProvider);
  }
};

TEST_F(PeerSessionsSourceAdapterTest, SessionsAreWatchedAndTakeMissingFirstNamesFromTheMembers) {
  auto watching = watch(shownFirstNamesProvider);
  ASSERT_TRUE(test::runLoopUntil([this] {
    return shown() == std::vector<std::string>{"Ann", "Annie"};
  })) << "listed, then named once the members arrived";
  EXPECT_EQ(backend_.requestCount("GET", kMembersPath), 1U);

  backend_.respond("GET", "/go-api/agent/sessions/by-assessment/pa1", 200,
                   R"({"sessions":[{"session_id":"p3","user_email":"bob@example.nz"}]})");
  (void)test::runUntilComplete(container_.notifier(peerSessionsProvider("pa1")).fetchPeerSessions());
  EXPECT_EQ(shown(), std::vector<std::string>{"-"}) << "no member has that e-mail";
}

TEST_F(PeerSessionsSourceAdapterTest, WithoutSessionsTheMembersAreNotRead) {
  backend_.respond("GET", "/go-api/agent/sessions/by-assessment/pa1", 200, R"({"sessions":[]})");
  auto watching = watch(shownFirstNamesProvider);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(backend_.requestCount("GET", kMembersPath), 0U);
}

TEST_F(PeerSessionsSourceAdapterTest, SelectingPassesToTheNotifierAndTheStateIsReadThroughTheAdapter) {
  auto watching = watch(peerSessionsProvider("pa1"));
  ASSERT_TRUE(test::runLoopUntil([this] { return container_.read(peerSessionsProvider("pa1")).sessions.size() == 2; }));
  PeerSessionsSourceAdapter adapter(providerRef(), "pa1");
  adapter.selectPeer(adapter.sessions().front());
  EXPECT_TRUE(adapter.isLoading());
  EXPECT_TRUE(adapter.isProcessing()) << "the listed status while the state loads";
  ASSERT_TRUE(test::runLoopUntil([&adapter] { return !adapter.isLoading(); }));
  EXPECT_EQ(adapter.selectedPeer()->sessionId, "p1");
  ASSERT_TRUE(adapter.stateBuffer());
  EXPECT_EQ(adapter.streamingMessage(), "Hi");
  EXPECT_FALSE(adapter.isProcessing()) << "the state's own status";
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/agent/sessions/by-assessment/pa1/stream"), 1U)
      << "selecting also follows the assessment's statuses";

  adapter.enableLiveUpdates();
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/agent/sessions/by-assessment/pa1/stream"), 1U) << "once";
  adapter.selectPeer(std::nullopt);
  EXPECT_FALSE(adapter.selectedPeer());
}

}  // namespace
}  // namespace tessarel::peer_sessions_source_adapter_test
