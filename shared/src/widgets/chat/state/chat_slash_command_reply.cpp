/*
 * Turns the JSON reply of a slash command into the text a chat transcript shows, or into a
 * question and answer pair for "/btw". Small readers fetch a field only when it has the expected
 * JSON type, so a missing or wrongly typed field drops its line or gives way to a fallback instead
 * of failing. formatSlashCommandResult picks the layout from the reply's "command" and hands the
 * "data" object to the goal, cron job or session figure formatter. Nothing is kept between calls,
 * so they can come in any order.
 */
#include "shared/src/widgets/chat/state/chat_slash_command_reply.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "shared/src/models/chat/agent_json_coercion.h"

namespace tessarel {
namespace {

// The value under `key` when it is a text; anything else is treated as missing, as the service's optional fields.
std::optional<std::string> textAt(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

// Folds a missing field, a field of another type and an empty string into one case, so callers
// test only empty().
std::string nonEmptyTextAt(const Json& object, std::string_view key) { return textAt(object, key).value_or(""); }

// Integers and fractions both come back as double, so integers beyond 2^53 may be rounded.
std::optional<double> numberAt(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  if (value == nullptr || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

// Drops the fraction toward zero, so 12.9 gives 12 and -12.9 gives -12. NaN becomes 0 and values
// out of range, infinities included, are clamped, because casting such a double to an integer is
// undefined.
std::int64_t truncated(double value) {
  if (std::isnan(value)) return 0;
  // The largest int64 has no exact double and rounds up to 2^63, which itself doesn't fit. The
  // comparison therefore has to include equality, or 2^63 would reach the cast below.
  if (value >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
    return std::numeric_limits<std::int64_t>::max();
  }
  if (value <= static_cast<double>(std::numeric_limits<std::int64_t>::min())) {
    return std::numeric_limits<std::int64_t>::min();
  }
  return static_cast<std::int64_t>(value);
}

std::string thousands(double value) { return formatThousands(truncated(value)); }

std::string fixed(double value, int decimals) {
  char buffer[64];
  // snprintf bounds the write and always terminates it, so a huge number is cut to 63 characters
  // rather than overrunning the buffer.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (const std::string& part : parts) {
    // The test looks at the text so far, not at the index, so leading empty parts leave no
    // separator: an empty message followed by "x" gives "x".
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// Strict on purpose of type: only a JSON true counts, while 1, "true" and a missing key all read
// as false.
bool isTrue(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  return value != nullptr && value->is_boolean() && value->get<bool>();
}

// Never returns an empty list, since the token section adds a line with or without usage data.
std::vector<std::string> contextLines(const Json& data) {
  std::vector<std::string> lines;
  if (const std::string model = nonEmptyTextAt(data, "model_name"); !model.empty()) {
    lines.push_back("Model: " + model + (nonEmptyTextAt(data, "model_override").empty() ? "" : " (override)"));
  }
  if (const auto count = numberAt(data, "message_count"))
    lines.push_back("Messages: " + std::to_string(truncated(*count)));
  const auto lastInput = numberAt(data, "last_input_tokens");
  const auto limit = numberAt(data, "context_limit");
  // The positive limit guards the division. With 50000 of 200000 tokens the line reads "Context:
  // 50,000 / 200,000 (25.0%)"; with a limit but no last input, the used amount is shown as "?".
  if (lastInput && limit && *limit > 0) {
    lines.push_back("Context: " + thousands(*lastInput) + " / " + thousands(*limit) + " (" +
                    fixed(*lastInput / *limit * 100, 1) + "%)");
  } else if (limit && *limit > 0) {
    lines.push_back("Context: ? / " + thousands(*limit));
  }
  const auto total = numberAt(data, "total_tokens");
  // The total decides for all three counters: when it is missing or not positive, input and output
  // are left out even if the data has them.
  if (!total || *total <= 0) {
    lines.emplace_back("Tokens: no usage data yet");
  } else {
    const auto countOrUnknown = [&](std::string_view key) {
      const auto value = numberAt(data, key);
      return value ? thousands(*value) : std::string("?");
    };
    lines.push_back("Input: " + countOrUnknown("input_tokens") + " tokens (cumulative)");
    lines.push_back("Output: " + countOrUnknown("output_tokens") + " tokens (cumulative)");
    lines.push_back("Total: " + thousands(*total) + " tokens (cumulative)");
  }
  if (const auto threshold = numberAt(data, "compaction_threshold"); threshold && *threshold > 0) {
    lines.push_back("Compact at: " + thousands(*threshold) + " tokens");
  }
  if (const auto compactions = numberAt(data, "compaction_count"); compactions && *compactions > 0) {
    lines.push_back("Compactions: " + std::to_string(truncated(*compactions)));
  }
  return lines;
}

std::vector<std::string> statusLines(const Json& data) {
  std::vector<std::string> lines;
  if (const std::string status = nonEmptyTextAt(data, "status"); !status.empty()) lines.push_back("Status: " + status);
  if (const std::string agent = nonEmptyTextAt(data, "agent_type"); !agent.empty()) lines.push_back("Agent: " + agent);
  if (const std::string model = nonEmptyTextAt(data, "model_name"); !model.empty()) lines.push_back("Model: " + model);
  if (const auto count = numberAt(data, "message_count"))
    lines.push_back("Messages: " + std::to_string(truncated(*count)));
  // Presence is checked apart from the value, so a reply without the key gets no worker line,
  // while any present value other than true reads "disconnected".
  if (data.is_object() && data.contains("worker_connected")) {
    lines.push_back(std::string("Worker: ") + (isTrue(data, "worker_connected") ? "connected" : "disconnected"));
  }
  if (const auto total = numberAt(data, "total_tokens"); total && *total > 0) {
    lines.push_back("Total tokens: " + thousands(*total));
  }
  return lines;
}

// Builds up to four blocks below each other: message, objective, status with progress, and
// blocker. Unless "exists" is true the message stands alone, whatever else the data holds.
std::string goalText(const std::string& message, const Json& data) {
  if (!isTrue(data, "exists")) return message;
  std::vector<std::string> lines = {message};
  if (const Json* objective = findValue(data, "objective")) {
    if (const std::string text = jsonTextForm(*objective); !text.empty()) lines.push_back(text);
  }
  std::vector<std::string> status;
  if (const std::string value = nonEmptyTextAt(data, "status"); !value.empty()) status.push_back(value);
  const Json* completed = findValue(data, "completed");
  const Json* total = findValue(data, "total");
  // Progress needs both numbers; with only one of them the status line shows the status word
  // alone.
  if (completed != nullptr && total != nullptr) status.push_back(jsonTextForm(*completed) + "/" + jsonTextForm(*total));
  if (!status.empty()) lines.push_back(joined(status, " · "));
  if (const std::string blocker = nonEmptyTextAt(data, "blocker"); !blocker.empty()) {
    lines.push_back("blocked: " + blocker);
  }
  return joined(lines, "\n");
}

}  // namespace

std::optional<ChatSideAnswer> slashSideAnswer(const Json& reply, std::string_view input) {
  // A missing command compares unequal to "btw", so it is rejected here as well.
  if (!isTrue(reply, "success") || textAt(reply, "command") != "btw") return std::nullopt;
  const Json* data = findValue(reply, "data");
  if (data == nullptr || !data->is_object() || !isTrue(*data, "btw")) return std::nullopt;
  ChatSideAnswer side;
  // A question the reply carries wins even when it is an empty string; only a missing or non-text
  // one falls back to the input.
  if (const auto question = textAt(*data, "question")) {
    side.question = *question;
  } else {
    // Trims both ends, strips the command and trims again, so "  /btw why? " gives "why?". Input
    // without the prefix is kept whole apart from the trimming. The casts to unsigned char matter
    // because std::isspace is undefined for negative char values.
    std::string_view rest = input;
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.remove_suffix(1);
    if (rest.starts_with("/btw")) {
      rest.remove_prefix(4);
      while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
    }
    side.question = std::string(rest);
  }
  // Falls back from the data's answer to the reply's message and then to an empty text, so a side
  // answer is still returned when neither exists.
  side.answer = textAt(*data, "answer").value_or(textAt(reply, "message").value_or(""));
  return side;
}

bool slashCommandSucceeded(const Json& reply) { return isTrue(reply, "success"); }

std::string formatSlashCommandResult(const Json& reply) {
  const bool success = isTrue(reply, "success");
  const std::string command = textAt(reply, "command").value_or("command");
  // Without a message one is made from the command: "/loop complete." on success, "/loop failed."
  // otherwise, and "/command failed." when the command is missing too.
  const std::string message = textAt(reply, "message").value_or("/" + command + (success ? " complete." : " failed."));
  const Json* data = findValue(reply, "data");
  if (data == nullptr || !data->is_object()) return message;
  if (command == "loop") {
    const Json* jobs = findValue(*data, "jobs");
    // No job list at all leaves the message alone, while a list without any object entries says
    // "No cron tasks." below it.
    if (jobs == nullptr || !jobs->is_array()) return message;
    std::vector<std::string> lines;
    for (const Json& job : *jobs) {
      if (job.is_object()) lines.push_back(formatCronJobLine(job));
    }
    if (lines.empty()) return message + "\n\nNo cron tasks.";
    return message + "\n\n" + joined(lines, "\n");
  }
  if (command == "goal") return goalText(message, *data);
  if (command == "context" || command == "status") return formatSessionInfo(command, message, *data);
  return message;
}

// Every command other than "context" gets the status layout. The bare message is returned only for
// that layout, because the context lines are never empty.
std::string formatSessionInfo(std::string_view command, std::string_view message, const Json& data) {
  std::vector<std::string> lines = command == "context" ? contextLines(data) : statusLines(data);
  // Four decimals keep small amounts visible: 0.0123 prints as "$0.0123", where two decimals would
  // give "$0.01". Zero and negative costs are left out.
  if (const auto cost = numberAt(data, "cost_usd"); cost && *cost > 0) lines.push_back("Cost: $" + fixed(*cost, 4));
  if (lines.empty()) return std::string(message);
  return std::string(command == "context" ? "Context usage" : "Session status") + "\n" + joined(lines, "\n");
}

std::string formatThousands(std::int64_t value) {
  // Through the unsigned magnitude, so the smallest integer has a positive form too.
  const std::uint64_t magnitude =
      value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string grouped;
  for (std::size_t index = 0; index < digits.size(); ++index) {
    // A comma goes before a digit when the digits left, this one included, are a multiple of
    // three. For "1234567" that is index 1 with six left and index 4 with three left; the index
    // test keeps "123" from starting with a comma.
    if (index > 0 && (digits.size() - index) % 3 == 0) grouped += ',';
    grouped += digits[index];
  }
  return value < 0 ? "-" + grouped : grouped;
}

std::string formatCronJobLine(const Json& job) {
  std::vector<std::string> parts;
  const auto add = [&](std::optional<std::string> value) {
    // Missing and empty values are skipped, so the joined line never has two separators in a row.
    if (value && !value->empty()) parts.push_back(std::move(*value));
  };
  // The second spelling is read only when the first isn't a text. An empty "id" therefore still
  // hides "uid", and the line then has no id.
  add(textAt(job, "id") ? textAt(job, "id") : textAt(job, "uid"));
  add(textAt(job, "status"));
  add(textAt(job, "cron_expr") ? textAt(job, "cron_expr") : textAt(job, "cronExpr"));
  add(textAt(job, "timezone"));
  add(textAt(job, "prompt"));
  return joined(parts, " · ");
}

}  // namespace tessarel
