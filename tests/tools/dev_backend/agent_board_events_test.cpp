/*
 * Asks for the events that open an agent session's stream and checks their types and order, then
 * looks into the first and last ones for the board's contents and for a teammate whose id is built
 * from the session's.
 */
#include "tools/dev_backend/agent_board_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel::devbackend::agent_board_events_test {
namespace {

TEST(AgentBoardEventsTest, AStreamLearnsTheBoardTheServersAndATeammate) {
  const auto events = agentBoardEvents("agent-session-1001");
  std::vector<std::string> types;
  for (const auto& [type, data] : events) types.push_back(type);
  // Compared as a list, so order counts; the indexes 0 and 3 used below rely on it.
  EXPECT_EQ(types, (std::vector<std::string>{"board.snapshot", "mcp_ready", "mcp_connecting", "subagents.snapshot"}));
  const Json& board = events[0].second;
  EXPECT_EQ(board["taskLineItems"].size(), 4U);
  EXPECT_FALSE(board["plan"]["markdown"].get<std::string>().empty()) << "the plan opens in its dialog";
  EXPECT_EQ(events[3].second["items"][0]["subagent_session_id"], "sub-agent-session-1001");
}

}  // namespace
}  // namespace tessarel::devbackend::agent_board_events_test
