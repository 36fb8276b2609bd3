#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The transcript texts of a server slash command's reply. Pure: the panel adds the result as a system message, or
// as a side answer for "/btw".

// A "/btw" reply's question and answer.
struct ChatSideAnswer {
  std::string question;
  std::string answer;

  friend bool operator==(const ChatSideAnswer&, const ChatSideAnswer&) = default;
};

// The side answer of a successful "btw" reply whose data marks it so; none for any other reply. The question falls
// back to what the user typed after "/btw".
[[nodiscard]] std::optional<ChatSideAnswer> slashSideAnswer(const Json& reply, std::string_view input);

// Whether the service carried the command out: its reply's "success" is true.
[[nodiscard]] bool slashCommandSucceeded(const Json& reply);
// The reply as one system message: the service's message, with cron jobs, the goal or the session figures below it.
[[nodiscard]] std::string formatSlashCommandResult(const Json& reply);
// "Context usage" or "Session status" with one line per figure the data has; the message alone when it has none.
[[nodiscard]] std::string formatSessionInfo(std::string_view command, std::string_view message, const Json& data);
// 1234567 as "1,234,567", -1000 as "-1,000".
[[nodiscard]] std::string formatThousands(std::int64_t value);
// The job's id, status, schedule, time zone and prompt joined with " · ".
[[nodiscard]] std::string formatCronJobLine(const Json& job);

}  // namespace tessarel
