#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/chat/part.h"

namespace tessarel {

// What a tool call shows in the transcript: whether it has ended or failed, its title and detail, its duration and
// a bounded preview of its result. Pure functions over the message model; every cut counts code points, not bytes,
// and a cut text ends in "...".

inline constexpr std::size_t kToolArgumentLimit = 120;
inline constexpr std::size_t kToolPreviewLimit = 240;
inline constexpr std::size_t kToolErrorPreviewLimit = 800;
inline constexpr std::size_t kToolDiffPreviewLimit = 4000;
inline constexpr std::size_t kToolPrettyJsonLimit = 4000;

enum class ToolPreviewKind : std::uint8_t { text, json, diff, shell, error };

struct ToolPreview {
  std::string text;
  ToolPreviewKind kind = ToolPreviewKind::text;

  [[nodiscard]] bool isNotEmpty() const;
  bool operator==(const ToolPreview&) const = default;
};

// The note shown under a preview whose output the agent stored away.
inline constexpr std::string_view kStoredToolOutputNote = "Full output available via read_tool_output";

// Text operations.
// The first `limit` code points of `text` and "..." when it has more; `text` itself otherwise.
[[nodiscard]] std::string cutToCodePoints(std::string_view text, std::size_t limit);
// The trimmed text, or none when absent or blank.
[[nodiscard]] std::optional<std::string> nonEmptyText(const std::optional<std::string>& text);
// Trimmed, every run of white space as one space, then cut to `limit`.
[[nodiscard]] std::string collapseToolPreview(std::string_view text, std::size_t limit);
// Only the end trimmed, then cut to `limit`.
[[nodiscard]] ToolPreview boundedPreview(std::string_view text, std::size_t limit, ToolPreviewKind kind);
// A value as people read it: a text as is, a number as written, a list as [a, b], a map as {k: v}.
[[nodiscard]] std::string plainTextForm(const Json& value);
// The first of `keys` in the map whose plain text form is not blank, collapsed to kToolArgumentLimit.
[[nodiscard]] std::optional<std::string> firstArg(const std::optional<Json>& map,
                                                  std::initializer_list<std::string_view> keys);
// `verb` and the trimmed detail with a space between, or the verb alone for a blank detail.
[[nodiscard]] std::string withDetail(std::string_view verb, const std::optional<std::string>& detail);

// State of a call.
// Completed, error or blocked; or else an output or error that is not empty.
[[nodiscard]] bool isTerminalToolPart(const Part& part, const ToolPartData& tool);
// The output is a JSON object saying it failed: "success" false, "denied" true, a non-blank "error" text, or an
// "error" of another kind than text.
[[nodiscard]] bool toolOutputReportsFailure(const std::optional<std::string>& output);
// Status error, an error value (even empty) or an output reporting failure.
[[nodiscard]] bool isFailedToolPart(const Part& part, const ToolPartData& tool);

// The title from the tool's name, its arguments and its state; blocked reads as failed.
[[nodiscard]] std::string toolTimelineTitle(const ToolPartData& tool, bool blocked, bool terminal, bool failed);
// The second line: what a delegated task is about; none for other tools.
[[nodiscard]] std::optional<std::string> toolTimelineDetail(const ToolPartData& tool);
// "agent · teammate" of a delegated task, "subagent" when nothing names the agent.
[[nodiscard]] std::string delegateTargetLabel(const ToolPartData& tool);

// An integer as is, another number truncated, anything else none.
[[nodiscard]] std::optional<std::int64_t> durationMs(const Json* value);
// "250ms", "1.5s"; none unless above 0.
[[nodiscard]] std::optional<std::string> durationLabel(const Json* value);
[[nodiscard]] std::optional<std::string> durationLabel(std::int64_t milliseconds);
// The part's metadata "duration_ms", or null.
[[nodiscard]] const Json* partDurationValue(const Part& part);

// The output mentions read_tool_output or was truncated.
[[nodiscard]] bool isStoredToolOutput(const ToolPartData& tool);

// The bounded preview of the call's result; none without a non-blank error or output.
[[nodiscard]] std::optional<ToolPreview> toolResultPreview(const ToolPartData& tool);
[[nodiscard]] ToolPreview prettyToolPreview(std::string_view text, std::size_t limit,
                                            std::optional<ToolPreviewKind> kind = std::nullopt,
                                            bool preferStructured = false);

// How a line of a diff preview is drawn.
enum class DiffLineClass : std::uint8_t { added, removed, header, context };
[[nodiscard]] DiffLineClass diffLineClass(std::string_view line);
// The text with its end trimmed, split at line breaks.
[[nodiscard]] std::vector<std::string> diffPreviewLines(std::string_view text);

}  // namespace tessarel
