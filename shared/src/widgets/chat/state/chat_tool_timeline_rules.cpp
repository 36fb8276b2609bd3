/*
 * Turns a tool call's arguments, status and result into a title, an optional detail, a bounded
 * preview and a duration label. Titles join a verb chosen by tool and state with the first usable
 * argument. Previews go from the most specific source to the most general: error, patch argument,
 * known output fields, then the raw text. The text helpers below are shared by these paths, and
 * they measure limits in code points, so a cut does not split a UTF-8 character. The functions
 * hold no state and treat absent, blank or malformed data as nothing to show.
 */
#include "shared/src/widgets/chat/state/chat_tool_timeline_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "shared/src/models/model_text.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// UTF-8 continuation bytes have the bits 10xxxxxx. In "é", stored as C3 A9, A9 & C0 is 80, so only
// C3 counts as the start of a character. The cast avoids the sign of a plain char.
bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Counts the bytes that start a character, which equals the number of code points in valid UTF-8.
std::size_t codePointCount(std::string_view text) {
  std::size_t count = 0;
  for (char byte : text) count += isContinuationByte(byte) ? 0 : 1;
  return count;
}

// The end trimmed only: line breaks and indentation at the start stay.
std::string_view trimEnd(std::string_view text) {
  const std::string_view trimmed = trimUnicodeSpace(text);
  if (trimmed.empty()) return trimmed;
  // The trimmed view lies inside the text, so the pointer difference is the length of the leading
  // space. For "  a\n" that is 2, plus 1 for the trimmed size, which keeps "  a".
  return text.substr(0, static_cast<std::size_t>(trimmed.data() - text.data()) + trimmed.size());
}

std::string_view trimStart(std::string_view text) {
  const std::string_view trimmed = trimUnicodeSpace(text);
  if (trimmed.empty()) return trimmed;
  return text.substr(static_cast<std::size_t>(trimmed.data() - text.data()));
}

// Decides whether line breaks carry meaning and must survive. Any line break after the first
// visible character is enough, a trailing one included, and so is a single line starting with a
// diff marker or with "+" or "-".
bool looksLikeStructuredText(std::string_view text) {
  const std::string_view start = trimStart(text);
  return start.find('\n') != std::string_view::npos || start.starts_with("diff --git") || start.starts_with("@@") ||
         start.starts_with('+') || start.starts_with('-');
}

// Expects text that already looks structured. A "+" or "-" counts only at the start of a later
// line: "a\n+b" is a diff, while "- item" alone is shell text.
ToolPreviewKind kindForStructuredText(std::string_view text) {
  const std::string_view start = trimStart(text);
  const bool diff = start.starts_with("diff --git") || start.starts_with("@@") ||
                    start.find("\n+") != std::string_view::npos || start.find("\n-") != std::string_view::npos;
  return diff ? ToolPreviewKind::diff : ToolPreviewKind::shell;
}

// Arrays, scalars and broken JSON give none as well, so callers can look up keys in the result
// without checking its type.
std::optional<Json> objectOf(const std::optional<std::string>& text) {
  if (!text || isUnicodeBlank(*text)) return std::nullopt;
  std::optional<Json> decoded = parseJsonOrNone(*text);
  if (!decoded || !decoded->is_object()) return std::nullopt;
  return decoded;
}

// None means the key had nothing to show, and the caller goes on to its next key. The key decides
// the kind before the shape of the text does, so a one-line "diff" is still a diff.
std::optional<ToolPreview> outputValuePreview(const Json* value, std::string_view key, std::size_t limit) {
  if (value == nullptr) return std::nullopt;
  if (value->is_string()) {
    const auto& text = value->get_ref<const std::string&>();
    if (isUnicodeBlank(text)) return std::nullopt;
    ToolPreviewKind kind = ToolPreviewKind::text;
    if (key == "diff" || key == "patch") {
      kind = ToolPreviewKind::diff;
    } else if (key == "error") {
      kind = ToolPreviewKind::error;
    } else if (looksLikeStructuredText(text)) {
      kind = kindForStructuredText(text);
    }
    // Plain text is flattened to one line; the other kinds keep their line breaks.
    if (kind == ToolPreviewKind::text) return ToolPreview{collapseToolPreview(text, limit), kind};
    return boundedPreview(text, limit, kind);
  }
  if (value->is_object() || value->is_array()) {
    // The value is encoded compactly and then goes through the pretty preview, which indents it
    // again if it is short enough. An error skips that step and stays compact.
    const std::string encoded = value->dump();
    if (key == "error") return boundedPreview(encoded, limit, ToolPreviewKind::error);
    return prettyToolPreview(encoded, limit);
  }
  return ToolPreview{collapseToolPreview(plainTextForm(*value), limit),
                     key == "error" ? ToolPreviewKind::error : ToolPreviewKind::text};
}

// Looks inside a JSON error for a message a reader can use: {"success":false,"message":"No
// access"} gives "No access". Fields that are not texts or are blank are passed over. If none
// fits, the whole text is shown as an error with its line breaks.
ToolPreview errorToolPreview(std::string_view text, std::size_t limit) {
  if (std::optional<Json> object = objectOf(std::string(text))) {
    for (std::string_view key : {"error", "message", "summary", "output"}) {
      const Json* value = findValue(*object, key);
      if (value != nullptr && value->is_string() && !isUnicodeBlank(value->get_ref<const std::string&>())) {
        return {collapseToolPreview(value->get_ref<const std::string&>(), limit), ToolPreviewKind::error};
      }
    }
  }
  return prettyToolPreview(text, limit, ToolPreviewKind::error);
}

// Reads a field from the JSON the delegated task returned, for calls whose arguments did not name
// it.
std::optional<std::string> delegateOutputField(const ToolPartData& tool, std::initializer_list<std::string_view> keys) {
  std::optional<Json> object = objectOf(tool.output);
  if (!object) return std::nullopt;
  return firstArg(object, keys);
}

// The wording of one tool in its three states. The failed form also serves blocked calls.
struct ToolVerbs {
  std::string_view name;
  std::string_view running;
  std::string_view completed;
  std::string_view failed;
};

// The length is deduced, so a new row needs no count. Verbs are written to be followed by a
// detail, as in "Searched rates for" and the query, and stand alone when there is none.
constexpr std::array kToolVerbs = {
    ToolVerbs{"bash", "Running", "Ran", "Failed command"},
    ToolVerbs{"read", "Reading", "Read", "Failed reading"},
    ToolVerbs{"grep", "Searching", "Searched", "Failed searching"},
    ToolVerbs{"glob", "Listing files matching", "Listed files matching", "Failed listing files matching"},
    ToolVerbs{"do_web_search", "Searching the web for", "Searched the web for", "Failed web search for"},
    ToolVerbs{"do_rate_search", "Searching rates for", "Searched rates for", "Failed rate search for"},
    ToolVerbs{"do_product_search", "Searching products for", "Searched products for", "Failed product search for"},
    ToolVerbs{"search_file_content", "Searching documents for", "Searched documents for", "Failed document search for"},
    ToolVerbs{"tool_search", "Searching tools for", "Searched tools for", "Failed tool search for"},
    ToolVerbs{"delegate_task", "Delegating to", "Delegated to", "Failed delegating to"},
    ToolVerbs{"apply_patch", "Applying patch", "Applied patch", "Failed applying patch"},
    ToolVerbs{"apply_batch", "Applying patch", "Applied patch", "Failed applying patch"},
};
// Must have static lifetime like the table, because the lookup below returns a reference to it.
constexpr ToolVerbs kOtherToolVerbs{"", "Running", "Completed", "Failed"};

const ToolVerbs& verbsFor(std::string_view name) {
  for (const ToolVerbs& verbs : kToolVerbs) {
    if (verbs.name == name) return verbs;
  }
  return kOtherToolVerbs;
}

}  // namespace

bool ToolPreview::isNotEmpty() const { return !isUnicodeBlank(text); }

// The dots are added after the limit and not counted in it. With a limit of 3, "abc" stays whole
// and "abcd" becomes "abc...".
std::string cutToCodePoints(std::string_view text, std::size_t limit) {
  std::size_t seen = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (isContinuationByte(text[at])) continue;
    // The cut is made only when a further character begins, so a text of exactly the limit gets no
    // dots. The position is the first byte of that character, so the one before it is complete.
    if (seen == limit) return std::string(text.substr(0, at)) + "...";
    ++seen;
  }
  return std::string(text);
}

// Turns absent and blank into the same none, so callers can test once and use the trimmed copy.
std::optional<std::string> nonEmptyText(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const std::string_view trimmed = trimUnicodeSpace(*text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

// Each run of Unicode whitespace becomes one space: "a \n\t b" gives "a b". Trimming first means
// no space is left at either end, and the limit applies to the collapsed text, so long indentation
// does not use it up.
std::string collapseToolPreview(std::string_view text, std::size_t limit) {
  const std::string_view trimmed = trimUnicodeSpace(text);
  std::string collapsed;
  collapsed.reserve(trimmed.size());
  bool inSpace = false;
  for (std::size_t at = 0; at < trimmed.size();) {
    const TextCharacter character = characterAt(trimmed, at);
    if (isUnicodeSpace(character.point)) {
      if (!inSpace) collapsed += ' ';
      inSpace = true;
    } else {
      // The character is copied and stepped over by its byte length, so multi-byte characters stay
      // whole.
      collapsed.append(trimmed.substr(at, character.length));
      inSpace = false;
    }
    at += character.length;
  }
  return cutToCodePoints(collapsed, limit);
}

ToolPreview boundedPreview(std::string_view text, std::size_t limit, ToolPreviewKind kind) {
  // Only the end is trimmed, since the indentation of the first line matters in diffs and command
  // output.
  return {cutToCodePoints(trimEnd(text), limit), kind};
}

// A form for reading and not for parsing: strings lose their quotes at every depth, so
// {"a":["x",1]} becomes "{a: [x, 1]}".
std::string plainTextForm(const Json& value) {
  if (value.is_string()) return value.get_ref<const std::string&>();
  if (value.is_number_float()) return formatDouble(value.get<double>());
  if (value.is_array()) {
    std::string text = "[";
    for (std::size_t i = 0; i < value.size(); ++i) text += (i == 0 ? "" : ", ") + plainTextForm(value[i]);
    return text + "]";
  }
  if (value.is_object()) {
    std::string text = "{";
    bool first = true;
    for (auto entry = value.begin(); entry != value.end(); ++entry) {
      text += (first ? "" : ", ") + entry.key() + ": " + plainTextForm(entry.value());
      first = false;
    }
    return text + "}";
  }
  // Null, booleans and integers reach this line, and their JSON form is already plain.
  return value.dump();
}

// The order of the keys is their priority. A key that is missing or blank is passed over, so
// {"path":" ","include":"*.h"} asked for path, then include, gives "*.h". Values that are not
// texts are used in their plain form.
std::optional<std::string> firstArg(const std::optional<Json>& map, std::initializer_list<std::string_view> keys) {
  if (!map) return std::nullopt;
  for (std::string_view key : keys) {
    const Json* value = findValue(*map, key);
    if (value == nullptr) continue;
    const std::string text = plainTextForm(*value);
    if (!isUnicodeBlank(text)) return collapseToolPreview(text, kToolArgumentLimit);
  }
  return std::nullopt;
}

// Without a usable detail the verb stands alone, with no trailing space.
std::string withDetail(std::string_view verb, const std::optional<std::string>& detail) {
  const std::optional<std::string> trimmed = nonEmptyText(detail);
  return trimmed ? std::string(verb) + " " + *trimmed : std::string(verb);
}

// The status alone is not enough: a call that already has an output or an error counts as finished
// even if its status has not caught up.
bool isTerminalToolPart(const Part& part, const ToolPartData& tool) {
  if (part.status == ToolPartState::completed || part.status == ToolPartState::error ||
      part.status == ToolPartState::blocked) {
    return true;
  }
  return (tool.output && !tool.output->empty()) || (tool.error && !tool.error->empty());
}

// Finds failures that a call reports inside its own output. Output that is not a JSON object
// reports nothing, and a missing "success" is not a failure.
bool toolOutputReportsFailure(const std::optional<std::string>& output) {
  const std::optional<Json> object = objectOf(output);
  if (!object) return false;
  const Json* success = findValue(*object, "success");
  // The flag may come as a boolean or as the text "false"; "denied" is read the same way with
  // "true".
  if (success != nullptr && ((success->is_boolean() && !success->get<bool>()) || *success == "false")) return true;
  const Json* denied = findValue(*object, "denied");
  if (denied != nullptr && ((denied->is_boolean() && denied->get<bool>()) || *denied == "true")) return true;
  const Json* error = findValue(*object, "error");
  if (error == nullptr) return false;
  return !error->is_string() || !isUnicodeBlank(error->get_ref<const std::string&>());
}

// Wider than the status: a completed call whose output says {"success":false} counts as failed.
bool isFailedToolPart(const Part& part, const ToolPartData& tool) {
  return part.status == ToolPartState::error || tool.error.has_value() || toolOutputReportsFailure(tool.output);
}

// Arguments come before the output because they are there while the task still runs. The
// teammate's id is added only when it differs from the agent's name, so "estimator" with "est-1"
// gives "estimator · est-1", while two equal names are shown once.
std::string delegateTargetLabel(const ToolPartData& tool) {
  std::optional<std::string> agent = firstArg(tool.arguments, {"skill_name", "agent_type", "agent", "role"});
  if (!agent) agent = delegateOutputField(tool, {"skill_name"});
  if (!agent) agent = "subagent";
  std::optional<std::string> teammate = firstArg(tool.arguments, {"teammate_id"});
  if (!teammate) teammate = nonEmptyText(tool.teammateId);
  if (!teammate) teammate = delegateOutputField(tool, {"teammate_id"});
  if (teammate && *teammate != *agent) return *agent + " · " + *teammate;
  return *agent;
}

std::string toolTimelineTitle(const ToolPartData& tool, bool blocked, bool terminal, bool failed) {
  const ToolVerbs& verbs = verbsFor(tool.name);
  // Failed and blocked are tested before terminal, because such a part is usually terminal too and
  // would otherwise read as completed.
  const std::string_view verb = (failed || blocked) ? verbs.failed : terminal ? verbs.completed : verbs.running;
  const std::string& name = tool.name;
  if (name == "bash") return withDetail(verb, firstArg(tool.arguments, {"description", "command", "cmd"}));
  if (name == "read") return withDetail(verb, firstArg(tool.arguments, {"file_path", "path"}));
  if (name == "grep") {
    const std::optional<std::string> path = firstArg(tool.arguments, {"path", "include"});
    const std::optional<std::string> pattern = firstArg(tool.arguments, {"pattern", "query"});
    if (path && pattern) return std::string(verb) + " " + *path + " for " + *pattern;
    return withDetail(verb, pattern);
  }
  if (name == "glob") return withDetail(verb, firstArg(tool.arguments, {"pattern"}));
  if (name == "do_web_search" || name == "do_rate_search" || name == "do_product_search" ||
      name == "search_file_content") {
    return withDetail(verb, firstArg(tool.arguments, {"query", "search_query"}));
  }
  if (name == "tool_search") return withDetail(verb, firstArg(tool.arguments, {"query"}));
  if (name == "delegate_task") return withDetail(verb, delegateTargetLabel(tool));
  if (name == "apply_patch" || name == "apply_batch") return std::string(verb);
  // This name has no row in the verb table, so it uses the general verbs with the skill's name as
  // the detail.
  if (name == "skill") return withDetail(verb, firstArg(tool.arguments, {"skill_name", "skill", "name"}));
  // Any other tool is shown by its raw name, for example "Completed update_report".
  return withDetail(verb, name);
}

// A delegation's title says who does the work, and this second line says what the work is.
std::optional<std::string> toolTimelineDetail(const ToolPartData& tool) {
  if (tool.name != "delegate_task") return std::nullopt;
  return firstArg(tool.arguments, {"description", "task", "expected_outcome"});
}

// Null is accepted, so the result of a lookup can be passed straight in.
std::optional<std::int64_t> durationMs(const Json* value) {
  if (value == nullptr || !value->is_number()) return std::nullopt;
  if (value->is_number_integer()) {
    // In this JSON library an unsigned number is also an integer, hence the nested test. Values
    // above INT64_MAX are clamped, because the plain cast would turn them negative.
    if (value->is_number_unsigned()) {
      const auto unsignedValue = value->get<std::uint64_t>();
      return static_cast<std::int64_t>(std::min<std::uint64_t>(unsignedValue, INT64_MAX));
    }
    return value->get<std::int64_t>();
  }
  // The range is checked before the cast, since converting a real that does not fit is undefined
  // behaviour. 9.2e18 lies just below 2^63, and NaN fails both comparisons, so it is rejected too.
  const double number = value->get<double>();
  // Out-of-range reals are no duration anyone measured.
  if (!(number > -9.2e18 && number < 9.2e18)) return std::nullopt;
  // The fraction is dropped: 12.9 gives 12.
  return static_cast<std::int64_t>(number);
}

// Zero and negative durations get no label. 999 gives "999ms" and 1500 gives "1.5s".
std::optional<std::string> durationLabel(std::int64_t milliseconds) {
  if (milliseconds <= 0) return std::nullopt;
  if (milliseconds >= 1000) return formatFixed(static_cast<double>(milliseconds) / 1000.0, 1) + "s";
  return std::to_string(milliseconds) + "ms";
}

std::optional<std::string> durationLabel(const Json* value) {
  const std::optional<std::int64_t> milliseconds = durationMs(value);
  if (!milliseconds) return std::nullopt;
  return durationLabel(*milliseconds);
}

// The pointer leads into the part's metadata, so it must not be kept longer than the part.
const Json* partDurationValue(const Part& part) {
  if (!part.metadata) return nullptr;
  return findValue(*part.metadata, "duration_ms");
}

// Looks for either of two markers in the output text; an absent output is searched as an empty one
// and gives false.
bool isStoredToolOutput(const ToolPartData& tool) {
  const std::string_view output = tool.output ? std::string_view(*tool.output) : std::string_view();
  return output.find("read_tool_output") != std::string_view::npos ||
         output.find("[Output truncated") != std::string_view::npos;
}

// The steps go from the most certain to the most general: a given kind, structured text if
// preferred, JSON, then one collapsed line. A given kind of json is only a hint, so text that does
// not parse still ends as plain text.
ToolPreview prettyToolPreview(std::string_view text, std::size_t limit, std::optional<ToolPreviewKind> kind,
                              bool preferStructured) {
  const std::string_view trimmed = trimUnicodeSpace(text);
  if (trimmed.empty()) return {};
  if (kind && *kind != ToolPreviewKind::json) return boundedPreview(trimmed, limit, *kind);
  if (preferStructured && looksLikeStructuredText(trimmed)) {
    return boundedPreview(trimmed, limit, kindForStructuredText(trimmed));
  }
  // The first character and the size are tested before parsing, so plain or very long text is not
  // parsed.
  if ((trimmed.starts_with('{') || trimmed.starts_with('[')) && codePointCount(trimmed) <= kToolPrettyJsonLimit) {
    const std::optional<Json> decoded = parseJsonOrNone(trimmed);
    if (decoded && (decoded->is_object() || decoded->is_array())) {
      // The limit applies after indenting, so a long value ends in dots and is no longer complete
      // JSON.
      return {cutToCodePoints(decoded->dump(2), limit), ToolPreviewKind::json};
    }
  }
  return {collapseToolPreview(trimmed, limit), ToolPreviewKind::text};
}

std::optional<ToolPreview> toolResultPreview(const ToolPartData& tool) {
  // An error, when there is one, replaces the output as the source for everything below.
  const std::optional<std::string>& raw = tool.error ? tool.error : tool.output;
  if (!raw || isUnicodeBlank(*raw)) return std::nullopt;
  const bool delegate = tool.name == "delegate_task";
  const std::size_t limit = (tool.error || delegate) ? kToolErrorPreviewLimit : kToolPreviewLimit;
  // Failures are settled before the patch argument is looked at, so a patch that failed shows its
  // error and not the change it did not make.
  if (tool.error || toolOutputReportsFailure(tool.output)) return errorToolPreview(*raw, limit);
  if (tool.arguments) {
    // For a call that succeeded, the patch it was given says more than its output, so it is shown
    // with the larger question of size left to the diff limit.
    const Json* patch = findValue(*tool.arguments, "patch");
    if (patch != nullptr && patch->is_string() && !isUnicodeBlank(patch->get_ref<const std::string&>())) {
      return boundedPreview(patch->get_ref<const std::string&>(), kToolDiffPreviewLimit, ToolPreviewKind::diff);
    }
  }
  if (const std::optional<Json> decoded = parseJsonOrNone(*raw); decoded && decoded->is_object()) {
    // A change in the output goes ahead of the general fields and uses the diff limit in place of
    // the usual one.
    for (std::string_view key : {"diff", "patch"}) {
      if (auto preview = outputValuePreview(findValue(*decoded, key), key, kToolDiffPreviewLimit)) return preview;
    }
    // The order is the priority. Delegated tasks lead with their response; for other tools "error"
    // comes last, since reported failures have already been handled above.
    static constexpr std::array<std::string_view, 5> kDelegateKeys = {"response", "error", "message", "summary",
                                                                      "output"};
    static constexpr std::array<std::string_view, 10> kOutputKeys = {
        "output", "stdout", "stderr", "content", "message", "summary", "response", "result", "data", "error"};
    // The two arrays have different lengths and so different types; wrapping both in a span gives
    // the conditional one type.
    const std::span<const std::string_view> keys =
        delegate ? std::span<const std::string_view>(kDelegateKeys) : std::span<const std::string_view>(kOutputKeys);
    for (std::string_view key : keys) {
      const Json* value = findValue(*decoded, key);
      // A response is kept as text with its line breaks. The general path would flatten it or, if
      // it has several lines, label it as shell or diff. A blank response moves on to the next
      // key.
      if (delegate && key == "response") {
        if (value != nullptr && value->is_string() && !isUnicodeBlank(value->get_ref<const std::string&>())) {
          return boundedPreview(value->get_ref<const std::string&>(), limit, ToolPreviewKind::text);
        }
        continue;
      }
      if (auto preview = outputValuePreview(value, key, limit)) return preview;
    }
    // With nothing readable found, the size of a known list stands in for it: three entries under
    // "files" give "3 files".
    for (std::string_view key : {"todos", "files", "matches", "results"}) {
      const Json* value = findValue(*decoded, key);
      if (value != nullptr && value->is_array()) {
        return ToolPreview{std::to_string(value->size()) + " " + std::string(key), ToolPreviewKind::text};
      }
    }
  }
  // Reached by output that is not a JSON object and by objects in which none of the keys above
  // gave a preview.
  return prettyToolPreview(*raw, limit, std::nullopt, true);
}

DiffLineClass diffLineClass(std::string_view line) {
  // "+++" and "---" name files in a diff header, so they are kept out of the added and removed
  // lines here and matched as headers below.
  if (line.starts_with('+') && !line.starts_with("+++")) return DiffLineClass::added;
  if (line.starts_with('-') && !line.starts_with("---")) return DiffLineClass::removed;
  for (std::string_view start : {"diff --git", "index ", "@@", "+++", "---",
                                 "*** Add File:", "*** Update File:", "*** Delete File:", "*** Move to:"}) {
    if (line.starts_with(start)) return DiffLineClass::header;
  }
  // These markers must be the whole line, while the ones above need only begin it.
  if (line == "*** Begin Patch" || line == "*** End Patch" || line == "*** End of File") return DiffLineClass::header;
  return DiffLineClass::context;
}

// The end is trimmed first, so trailing line breaks add no empty rows, while blank lines inside
// are kept: "a\n\nb\n" gives three lines. Empty text gives a single empty line.
std::vector<std::string> diffPreviewLines(std::string_view text) {
  const std::string_view body = trimEnd(text);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = body.find('\n', start);
    lines.emplace_back(body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace tessarel
