/*
 * Checks how status payloads from an assessment's stream change a list of colleague sessions. A
 * snapshot rewrites the status of the whole list, while a single status event touches one session
 * or reports that the session is not listed. Both take raw JSON text and throw on a payload of the
 * wrong shape, and the list keeps its length in each snapshot case.
 */
#include "shared/src/providers/chat/peer_session_status_events.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tessarel::peer_session_status_events_test {
namespace {

using Status = SessionRuntimeStatus;

// The two statuses differ and neither is unknown, so a reset by a snapshot is visible in both
// entries.
std::vector<PeerSession> listed() {
  std::vector<PeerSession> sessions(2);
  sessions[0].sessionId = "s1";
  sessions[0].status = Status::idle;
  sessions[1].sessionId = "s2";
  sessions[1].status = Status::running;
  return sessions;
}

std::vector<Status> statusesOf(const std::vector<PeerSession>& sessions) {
  std::vector<Status> statuses;
  for (const PeerSession& session : sessions) statuses.push_back(session.status);
  return statuses;
}

// Sessions are matched by id, not position: the second case names s2 first. The unlisted s9 is
// skipped, "IDLE" shows that case is ignored, and an object without a usable list resets
// everything to unknown.
TEST(PeerSessionStatusEventsTest, ASnapshotSetsEveryListedSessionAndUnknownForTheUnmentioned) {
  const struct {
    const char* data;
    std::vector<Status> statuses;
  } cases[] = {
      {R"({"sessions":[{"session_id":"s1","status":"running"},{"session_id":"s9","status":"idle"}]})",
       {Status::running, Status::unknown}},
      {R"([{"session_id":"s2","status":"waiting"},{"session_id":"s1","status":"IDLE"}])",
       {Status::idle, Status::waiting}},
      {R"({"sessions":"none"})", {Status::unknown, Status::unknown}},
      {R"({})", {Status::unknown, Status::unknown}},
  };
  for (const auto& c : cases) {
    const std::vector<PeerSession> next = applyAssessmentStatusSnapshot(listed(), c.data);
    EXPECT_EQ(statusesOf(next), c.statuses) << c.data;
    EXPECT_EQ(next.size(), 2U) << "neither added nor removed: " << c.data;
  }
}

// One bad entry, the 7 after a valid s1, rejects the whole payload, so no half-applied list is
// returned. A bare null throws too, unlike an empty object.
TEST(PeerSessionStatusEventsTest, AMalformedSnapshotFailsWhole) {
  for (const char* data : {"3", R"("text")", R"([{"session_id":"s1","status":"idle"},7])", "{", "null"}) {
    EXPECT_THROW((void)applyAssessmentStatusSnapshot(listed(), data), std::exception) << data;
  }
  // The message names the JSON type received, which is what ends up readable in a log.
  try {
    (void)applyAssessmentStatusSnapshot(listed(), "3");
  } catch (const std::exception& error) {
    EXPECT_EQ(std::string(error.what()), "snapshot payload must be an object or list, got integer");
  }
}

// The result has three outcomes: an updated list, a request to reload, or neither. The caller
// tells them apart by the optional list and the flag.
TEST(PeerSessionStatusEventsTest, APeerStatusUpdatesItsListedSessionOrAsksForAReload) {
  const PeerStatusUpdate listedOne = applyPeerStatus(listed(), R"({"session_id":"s1","status":"running"})");
  ASSERT_TRUE(listedOne.sessions);
  EXPECT_EQ(statusesOf(*listedOne.sessions), (std::vector<Status>{Status::running, Status::running}));
  EXPECT_FALSE(listedOne.unlistedSession);

  const PeerStatusUpdate unlisted = applyPeerStatus(listed(), R"({"session_id":"s9","status":"idle"})");
  EXPECT_FALSE(unlisted.sessions);
  EXPECT_TRUE(unlisted.unlistedSession);

  // The status is judged before the listing: s9 is unlisted here as well, but "stopped" is not a
  // known status, so no reload is asked for.
  const PeerStatusUpdate unknown = applyPeerStatus(listed(), R"({"session_id":"s9","status":"stopped"})");
  EXPECT_FALSE(unknown.sessions);
  EXPECT_FALSE(unknown.unlistedSession) << "an unknown status is ignored";
  EXPECT_THROW((void)applyPeerStatus(listed(), "[]"), std::exception);
}

}  // namespace
}  // namespace tessarel::peer_session_status_events_test
