/*
 * Pins the text that a slash command's JSON reply is turned into, and the conditions under which a
 * reply is a side answer instead. Replies are written as raw JSON, parsed inside the check and
 * handed over together with the typed command where that matters. Number grouping has a test of
 * its own, since the context and status texts show large counts. The tests share no state, so rows
 * can be added or reordered freely.
 */
#include "shared/src/widgets/chat/state/chat_slash_command_reply.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tessarel::chat_slash_command_reply_test {
namespace {

// The text is compared whole, so separators and line breaks count; the label is printed when a row
// fails.
struct ReplyCase {
  std::string label;
  std::string reply;
  std::string text;
};

// Without a message the text is built from the command and the success flag: "model" with true
// gives "/model complete.". An empty object has neither, so it reads as a failure of a command
// called "command".
TEST(ChatSlashCommandReplyTest, RepliesBecomeOneSystemMessage) {
  // Entries of a job list that are no objects are dropped, so [1,"x"] reads as no tasks. A job may
  // use uid and cronExpr in place of id and cron_expr, and empty or absent fields leave no stray
  // separator. In the context row 45,000 of 200,000 gives 22.5%, the absent output count shows as
  // "?", and the cost is rounded to four decimals. A worker counts as connected on the boolean
  // true, while the string "yes" reads as disconnected.
  const std::vector<ReplyCase> cases = {
      {"the message alone", R"({"success":true,"command":"clear","message":"Cleared."})", "Cleared."},
      {"no message on success", R"({"success":true,"command":"model"})", "/model complete."},
      {"no message on failure", R"({"success":false,"command":"model"})", "/model failed."},
      {"no command", R"({})", "/command failed."},
      {"no cron tasks", R"({"success":true,"command":"loop","message":"Jobs","data":{"jobs":[1,"x"]}})",
       "Jobs\n\nNo cron tasks."},
      {"cron tasks",
       R"({"success":true,"command":"loop","message":"Jobs","data":{"jobs":[
           {"id":"j1","status":"active","cron_expr":"0 9 * * *","timezone":"UTC","prompt":"Summarise"},
           {"uid":"j2","cronExpr":"*/5 * * * *","status":""}]}})",
       "Jobs\n\nj1 · active · 0 9 * * * · UTC · Summarise\nj2 · */5 * * * *"},
      {"loop without a job list", R"({"success":true,"command":"loop","message":"Jobs","data":{}})", "Jobs"},
      {"no goal", R"({"success":true,"command":"goal","message":"No goal.","data":{"exists":false}})", "No goal."},
      {"a goal",
       R"({"success":true,"command":"goal","message":"Goal","data":{"exists":true,"objective":"Price the roof",
           "status":"blocked","completed":2,"total":5,"blocker":"Need drawings"}})",
       "Goal\nPrice the roof\nblocked · 2/5\nblocked: Need drawings"},
      {"context",
       R"({"success":true,"command":"context","message":"ignored","data":{"model_name":"m1","model_override":"x",
           "message_count":12,"last_input_tokens":45000,"context_limit":200000,"total_tokens":1234567,
           "input_tokens":1000000,"compaction_threshold":100000,"compaction_count":2,"cost_usd":0.12345}})",
       "Context usage\nModel: m1 (override)\nMessages: 12\nContext: 45,000 / 200,000 (22.5%)\n"
       "Input: 1,000,000 tokens (cumulative)\nOutput: ? tokens (cumulative)\nTotal: 1,234,567 tokens (cumulative)\n"
       "Compact at: 100,000 tokens\nCompactions: 2\nCost: $0.1235"},
      {"context without usage", R"({"success":true,"command":"context","data":{"context_limit":8000}})",
       "Context usage\nContext: ? / 8,000\nTokens: no usage data yet"},
      {"status",
       R"({"success":true,"command":"status","message":"ok","data":{"status":"idle","agent_type":"estimator",
           "model_name":"m1","model_override":"x","message_count":3,"worker_connected":true,"total_tokens":2500}})",
       "Session status\nStatus: idle\nAgent: estimator\nModel: m1\nMessages: 3\nWorker: connected\n"
       "Total tokens: 2,500"},
      {"a disconnected worker", R"({"success":true,"command":"status","data":{"worker_connected":"yes"}})",
       "Session status\nWorker: disconnected"},
      {"status data that is no map", R"({"success":true,"command":"status","message":"ok","data":[1]})", "ok"},
      {"status data with nothing printable", R"({"success":true,"command":"status","message":"ok","data":{"x":1}})",
       "ok"},
  };
  for (const ReplyCase& each : cases) {
    EXPECT_EQ(formatSlashCommandResult(Json::parse(each.reply)), each.text) << each.label;
  }
}

// The sign stays outside the grouping, so -1000 has one comma and 999 has none. The smallest int64
// is included because its magnitude is one more than the largest int64, so simply negating it
// would overflow.
TEST(ChatSlashCommandReplyTest, ThousandsAreGroupedInThrees) {
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {-1000, "-1,000"},
      {1234567, "1,234,567"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(formatThousands(value), text) << value;
}

TEST(ChatSlashCommandReplyTest, OnlyAMarkedBtwReplyIsASideAnswer) {
  // With no question in the data, the typed command supplies it: outer blanks and the "/btw"
  // prefix go, leaving "why so slow?". The reply's message stands in for the absent answer.
  EXPECT_EQ(slashSideAnswer(Json::parse(R"({"success":true,"command":"btw","message":"Because.",
                                            "data":{"btw":true}})"),
                            "  /btw why so slow?  "),
            (ChatSideAnswer{"why so slow?", "Because."}));
  // A question and an answer in the data win over the typed text, so "x" does not appear.
  EXPECT_EQ(slashSideAnswer(Json::parse(R"({"success":true,"command":"btw",
                                            "data":{"btw":true,"question":"Q","answer":"A"}})"),
                            "/btw x"),
            (ChatSideAnswer{"Q", "A"}));
  // The prefix is matched with its case, so "/BTW x" stays whole as the question. Having neither
  // answer nor message still gives a side answer, with empty text.
  EXPECT_EQ(slashSideAnswer(Json::parse(R"({"success":true,"command":"btw","data":{"btw":true}})"), "/BTW x"),
            (ChatSideAnswer{"/BTW x", ""}));
  // Each row breaks one condition: success, the command name, the boolean type of the btw mark,
  // and data being an object.
  const std::vector<std::string> notSide = {
      R"({"success":false,"command":"btw","data":{"btw":true}})",
      R"({"success":true,"command":"status","data":{"btw":true}})",
      R"({"success":true,"command":"btw","data":{"btw":"true"}})",
      R"({"success":true,"command":"btw","data":[true]})",
  };
  // The typed text is a proper "/btw x" throughout, so the refusal can come only from the reply.
  for (const std::string& reply : notSide)
    EXPECT_EQ(slashSideAnswer(Json::parse(reply), "/btw x"), std::nullopt) << reply;
}

}  // namespace
}  // namespace tessarel::chat_slash_command_reply_test
