#include "shared/src/services/chat/error_message_formatter.h"

#include <array>

#include "shared/src/config/config.h"
#include "shared/src/utils/ascii_lower_case.h"

namespace tessarel {

namespace {

constexpr std::string_view kGeneric = "Something went wrong. Please try again.";
constexpr std::string_view kServiceUnreachable =
    "Unable to connect to the service. Please check your connection and try again.";
constexpr std::string_view kNoConnection = "Unable to connect. Check your internet connection and try again.";
constexpr std::string_view kConnectionError = "Connection error. Check your internet connection and try again.";
constexpr std::string_view kSecureConnection = "Secure connection failed. Please try again.";
constexpr std::string_view kInterrupted = "Connection was interrupted. Please try again.";
constexpr std::string_view kOffline = "No internet connection. Check your network settings.";
constexpr std::string_view kUnavailable = "Service temporarily unavailable. Please try again.";
constexpr std::string_view kServiceError = "A service error occurred. Our team has been notified.";
constexpr std::string_view kErrorPrefix = "Error: ";

// One rule: the lower-cased text contains any of `texts` (empty entries fill the array).
struct Rule {
  std::array<std::string_view, 8> texts;
  std::string_view sentence;
};

constexpr std::array<Rule, 13> kRules = {{
    {{"connection refused", "dial tcp", "no such host", "connection reset", "broken pipe"}, kServiceUnreachable},
    {{"socketexception", "socket exception"}, kNoConnection},
    {{"clientexception", "client exception", "xmlhttprequest"}, kConnectionError},
    {{"handshake", "certificate"}, kSecureConnection},
    {{"econnreset"}, kInterrupted},
    {{"no route to host", "network is unreachable", "no address associated"}, kOffline},
    {{"timeout", "deadline exceeded", "timed out"},
     "Request timed out before the agent received your message. Please reconnect and try again."},
    {{"404", "not found", "500", "502", "503", "internal server error", "bad gateway", "service unavailable"},
     kUnavailable},
    {{"eof"}, "Connection was closed unexpectedly. Please try again."},
    {{"rate limit", "too many requests", "429"}, "You are facing high demand of AI calls, please try again later."},
    {{"401", "403", "unauthorized", "forbidden", "authentication"},
     "Authentication required. Please sign in and try again."},
    {{"context canceled", "request was cancelled"}, "Request was cancelled."},
    {{"invalid character", "json", "marshal", "parse error"}, kServiceError},
}};

// The rules for a text that carries a URL; what none of them knows is a failure to reach the service.
constexpr std::array<Rule, 9> kNetworkRules = {{
    {{"404"}, kUnavailable},
    {{"timeout"}, "Request timed out. Please try again."},
    {{"connection refused"}, kServiceUnreachable},
    {{"500", "502", "503"}, kUnavailable},
    {{"socketexception", "socket exception"}, kNoConnection},
    {{"clientexception", "client exception", "xmlhttprequest"}, kConnectionError},
    {{"handshake", "certificate"}, kSecureConnection},
    {{"connection reset", "broken pipe", "econnreset"}, kInterrupted},
    {{"no route to host", "network is unreachable", "no address associated"}, kOffline},
}};

template <std::size_t N>
const std::string_view* firstMatch(const std::array<Rule, N>& rules, std::string_view lower) {
  for (const Rule& rule : rules) {
    for (std::string_view text : rule.texts) {
      if (!text.empty() && lower.find(text) != std::string_view::npos) return &rule.sentence;
    }
  }
  return nullptr;
}

// The white space of the patterns' "\s": space, tab, line feed, vertical tab, form feed, carriage return.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The rules' patterns are matched by hand rather than with std::regex: libstdc++ matches a repetition such as
// "\S+" by recursion, one frame per character, which a long enough text turns into a stack overflow.

// "https?://\S+": "http://" or "https://" followed by anything but white space.
bool containsUrlPattern(std::string_view raw) {
  for (std::size_t at = raw.find("http"); at != std::string_view::npos; at = raw.find("http", at + 1)) {
    std::string_view rest = raw.substr(at + 4);
    if (rest.starts_with("s")) rest.remove_prefix(1);
    if (rest.starts_with("://") && rest.size() > 3 && !isSpace(rest[3])) return true;
  }
  return false;
}

std::string_view mapNetworkError(std::string_view lower) {
  const std::string_view* sentence = firstMatch(kNetworkRules, lower);
  return sentence != nullptr ? *sentence : kServiceUnreachable;
}

// A source location of ours (".cpp:" or ".h:" and a digit), or a stack frame line ("\n\s+at\s").
bool containsStackTrace(std::string_view raw) {
  for (std::string_view marker : {std::string_view(".cpp:"), std::string_view(".h:")}) {
    for (std::size_t at = raw.find(marker); at != std::string_view::npos; at = raw.find(marker, at + 1)) {
      const std::size_t digit = at + marker.size();
      if (digit < raw.size() && isDigit(raw[digit])) return true;
    }
  }
  // Every line break inside one run of white space ends that run at the same place, so each run is looked at once.
  for (std::size_t at = raw.find('\n'); at != std::string_view::npos; at = raw.find('\n', at)) {
    std::size_t end = at + 1;
    while (end < raw.size() && isSpace(raw[end])) ++end;
    if (end > at + 1 && raw.substr(end, 2) == "at" && end + 2 < raw.size() && isSpace(raw[end + 2])) return true;
    at = end;
  }
  return false;
}

std::string formatText(std::string_view raw, bool development) {
  if (raw.empty()) return std::string(kGeneric);
  const std::string lower = lowerCaseAscii(raw);
  if (containsUrlPattern(raw)) return std::string(mapNetworkError(lower));
  if (const std::string_view* sentence = firstMatch(kRules, lower)) return std::string(*sentence);
  if (containsStackTrace(raw)) return std::string(kServiceError);
  // An "Error: " text formats its rest and keeps that result when it differs from the rest. No rule's text can
  // begin inside the prefix, so a rest holds no match that the whole text lacks; stripping the prefixes one by one
  // ends either in "" (the generic sentence, which differs from it) or in a text that no rule knows, which formats
  // to itself in a development build (so each level keeps its own text, the whole one in the end) and to the
  // generic sentence otherwise. A loop gives that result without the recursion, which many prefixes would make
  // deep and quadratic.
  std::string_view rest = raw;
  while (rest.starts_with(kErrorPrefix)) rest.remove_prefix(kErrorPrefix.size());
  if (development && !rest.empty()) return std::string(raw);
  return std::string(kGeneric);
}

}  // namespace

std::string ErrorMessageFormatter::format(std::string_view raw) noexcept {
  return formatText(raw, Config::isDevelopment());
}

}  // namespace tessarel
