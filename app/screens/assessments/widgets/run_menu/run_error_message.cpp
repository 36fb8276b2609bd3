#include "app/screens/assessments/widgets/run_menu/run_error_message.h"

#include <optional>

#include "shared/src/errors/exception_text.h"

namespace tessarel {
namespace {

constexpr std::string_view kDetailKey = "\"detail\"";
constexpr std::string_view kFailedTo = "Failed to ";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The line terminators that "." does not match: LF, CR, U+2028 and U+2029.
bool isLineTerminatorAt(std::string_view text, std::size_t at) {
  if (text[at] == '\n' || text[at] == '\r') return true;
  return text.compare(at, 3, "\xE2\x80\xA8") == 0 || text.compare(at, 3, "\xE2\x80\xA9") == 0;
}

// The capture of \{[^}]*"detail"\s*:\s*"([^"]+)"[^}]*\} at its first match. Every start between two closing braces
// meets the same first closing brace and so the same candidates: only the first opening brace of each stretch is
// tried, its candidates last first (the greedy [^}]*), and a value run ends at the next quote, so nothing is
// scanned twice.
std::optional<std::string_view> detailValue(std::string_view text) {
  const std::size_t lastClose = text.rfind('}');
  if (lastClose == std::string_view::npos) return std::nullopt;
  std::size_t open = text.find('{');
  while (open != std::string_view::npos && open < lastClose) {
    const std::size_t close = text.find('}', open + 1);
    const std::string_view stretch = text.substr(open + 1, close - open - 1);
    std::size_t candidate = stretch.rfind(kDetailKey);
    while (candidate != std::string_view::npos) {
      std::size_t at = open + 1 + candidate + kDetailKey.size();
      while (at < text.size() && isSpace(text[at])) ++at;
      if (at < text.size() && text[at] == ':') {
        ++at;
        while (at < text.size() && isSpace(text[at])) ++at;
        if (at < text.size() && text[at] == '"') {
          const std::size_t start = at + 1;
          const std::size_t end = text.find('"', start);
          // The value may hold a closing brace; the object's own one must come after the value's quote.
          if (end != std::string_view::npos && end > start && end < lastClose) {
            return text.substr(start, end - start);
          }
        }
      }
      if (candidate == 0) break;
      candidate = stretch.rfind(kDetailKey, candidate - 1);
    }
    open = text.find('{', close);
  }
  return std::nullopt;
}

// The capture of "Failed to [^:]+:\s*(.+)$" at its first match; "." stops at a line terminator and "$" is the end.
std::optional<std::string_view> failedToRemainder(std::string_view text) {
  // A capture can only start after the last line terminator.
  std::size_t lastBreak = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isLineTerminatorAt(text, i)) lastBreak = i;
  }
  const auto clean = [&](std::size_t from) { return lastBreak == std::string_view::npos || from > lastBreak; };
  std::size_t colon = 0;
  std::size_t tried = std::string_view::npos;
  for (std::size_t at = text.find(kFailedTo); at != std::string_view::npos; at = text.find(kFailedTo, at + 1)) {
    const std::size_t runStart = at + kFailedTo.size();
    if (colon <= runStart) colon = text.find(':', runStart);
    if (colon == std::string_view::npos) return std::nullopt;
    if (colon == runStart || colon == tried) continue;  // [^:]+ needs one character; a colon fails alike again
    tried = colon;
    std::size_t start = colon + 1;
    while (start < text.size() && isSpace(text[start])) ++start;
    if (start == text.size()) {
      // Only white space after the colon: \s* gives its last character back to .+ when that is no line break.
      if (start > colon + 1 && !isLineTerminatorAt(text, start - 1)) return text.substr(start - 1);
      continue;
    }
    if (clean(start)) return text.substr(start);
  }
  return std::nullopt;
}

std::string bounded(std::string_view message) {
  if (message.size() <= kRunErrorMessageLimit) return std::string(message);
  std::size_t cut = kRunErrorMessageLimit;
  // Back to the first byte of a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
  return std::string(message.substr(0, cut)) + "…";
}

}  // namespace

std::string extractRunErrorMessage(std::string_view text) {
  if (const std::optional<std::string_view> detail = detailValue(text)) return bounded(*detail);
  if (text.find("Exception: Failed to") != std::string_view::npos) {
    if (const std::optional<std::string_view> remainder = failedToRemainder(text)) {
      if (const std::optional<std::string_view> detail = detailValue(*remainder)) return bounded(*detail);
      return bounded(*remainder);
    }
  }
  if (text.find("ClientException:") != std::string_view::npos) {
    std::string message(text);
    if (const std::size_t prefix = message.find("ClientException: "); prefix != std::string::npos) {
      message.erase(prefix, std::string_view("ClientException: ").size());
    }
    return bounded(message);
  }
  return bounded(text);
}

std::string extractRunErrorMessage(const std::exception_ptr& error) {
  return extractRunErrorMessage(describeException(error).text);
}

}  // namespace tessarel
