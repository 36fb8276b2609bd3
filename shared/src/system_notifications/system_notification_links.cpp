/*
 * Works out where a notification leads and renders its text as markdown. An assessment id decides
 * the route; without one the action URL is parsed and becomes a route only for a known path on the
 * web app's origin or a granted public record share. On the text side, bare addresses found by a
 * regular expression pass through the same parser that vets outside links, so a link is written
 * only for a target it accepts. Unusable addresses are answered with none rather than an error.
 */
#include "shared/src/system_notifications/system_notification_links.h"

#include <glib.h>

#include <memory>
#include <vector>

#include "platform/http/url_encoding.h"
#include "shared/src/config/config.h"

namespace tessarel {
namespace {

struct UriFree {
  void operator()(GUri* uri) const { g_uri_unref(uri); }
};
using UriHandle = std::unique_ptr<GUri, UriFree>;

// Components stay as sent (percent-encoded), so that a route built from them is a well-formed address again.
UriHandle parseUri(const std::string& text) {
  // Malformed text, or text without a scheme, gives a null handle, which callers test before use.
  return UriHandle(g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr));
}

// GLib answers null for an absent component, from which a string must not be built. Absent and
// empty read alike afterwards.
std::string field(const char* value) { return value ? std::string(value) : std::string(); }

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(g_ascii_tolower(c));
  return text;
}

// The result points into the caller's text, which must outlive it; the route functions keep a
// local string for that.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && g_ascii_isspace(text.front())) text.remove_prefix(1);
  while (!text.empty() && g_ascii_isspace(text.back())) text.remove_suffix(1);
  return text;
}

// GLib gives -1 when no port is written. The scheme's default then stands in, so an https address
// without a port equals one with port 443.
int portOf(GUri* uri) {
  const int port = g_uri_get_port(uri);
  if (port != -1) return port;
  const std::string scheme = lower(field(g_uri_get_scheme(uri)));
  return scheme == "https" ? 443 : scheme == "http" ? 80 : -1;
}

// A leading slash opens no segment, but a closing one does: "/s/record_42" gives two segments,
// "/s/record_42/" three, the last empty.
std::vector<std::string> segmentsOf(const std::string& path) {
  std::vector<std::string> segments;
  if (path.empty()) return segments;
  std::size_t start = path.front() == '/' ? 1 : 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    segments.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return segments;
}

// The fragment is not carried over.
std::string pathAndQuery(GUri* uri) {
  std::string route = field(g_uri_get_path(uri));
  const std::string query = field(g_uri_get_query(uri));
  if (!query.empty()) route += "?" + query;
  return route;
}

// 7 and 10 are the lengths of the prefixes, so a prefix with nothing after it is refused.
// "/s/record_42" becomes "/records/42", "/s/recordpub_ab" keeps its path, and a query is dropped
// from both.
std::optional<std::string> recordShareRoute(GUri* uri) {
  const std::vector<std::string> segments = segmentsOf(field(g_uri_get_path(uri)));
  if (segments.size() != 2 || segments[0] != "s") return std::nullopt;
  const std::string& share = segments[1];
  if (share.starts_with("record_") && share.size() > 7) return "/records/" + share.substr(7);
  if (share.starts_with("recordpub_") && share.size() > 10) return "/s/" + share;
  return std::nullopt;
}

// Scheme, host and effective port must equal the web app's before the path counts. "/files"
// matches only as the whole path, while the other prefixes need their closing slash, so "/records"
// alone gives none.
std::optional<std::string> inAppPath(GUri* uri) {
  const UriHandle webApp = parseUri(Config::webAppUrl());
  if (!webApp) return std::nullopt;
  if (lower(field(g_uri_get_scheme(uri))) != lower(field(g_uri_get_scheme(webApp.get()))) ||
      lower(field(g_uri_get_host(uri))) != lower(field(g_uri_get_host(webApp.get()))) ||
      portOf(uri) != portOf(webApp.get())) {
    return std::nullopt;
  }
  const std::string path = field(g_uri_get_path(uri));
  if (path == "/files") return pathAndQuery(uri);
  if (std::optional<std::string> share = recordShareRoute(uri)) return share;
  for (const char* prefix : {"/assessments/", "/records/", "/reports/", "/properties/"}) {
    if (path.starts_with(prefix)) return pathAndQuery(uri);
  }
  return std::nullopt;
}

// The pattern of the banner's bare links: look-behind keeps the target of a written link "](...)" out.
GRegex* bareUrlPattern() {
  static GRegex* const pattern = [] {
    GRegex* regex =
        g_regex_new(R"((?<!\]\()\b((?:https?:\/\/|www\.)[^\s<>()]+|[a-zA-Z0-9][a-zA-Z0-9.-]+\.[a-zA-Z]{2,}[^\s<>()]*))",
                    G_REGEX_OPTIMIZE, static_cast<GRegexMatchFlags>(0), nullptr);
    g_assert(regex != nullptr);
    return regex;
  }();
  return pattern;
}

// Searching back from `start`, a "](" comes before any ")".
bool insideMarkdownLink(std::string_view text, std::size_t start) {
  const std::size_t opening = text.substr(0, start).rfind("](");
  if (opening == std::string_view::npos) return false;
  return text.substr(opening + 2, start - opening - 2).find(')') == std::string_view::npos;
}

}  // namespace

// A blank id counts as none. Id " 42 " on a blocking question with question id q1 gives
// "/assessments/42?chat=1&question=q1"; the question part is added only when the notification
// yields one.
std::optional<std::string> systemNotificationAppRoute(const SystemNotification& notification) {
  const std::string held = notification.assessmentId.value_or("");
  const std::string_view assessment = trimmed(held);
  if (assessment.empty()) return systemNotificationActionAppRoute(notification.actionUrl, notification.source);
  std::string route = "/assessments/" + platform::encodePathSegment(assessment);
  if (notification.source == SystemNotificationSource::blockingQuestion ||
      notification.source == SystemNotificationSource::boardRunCompleted) {
    route += "?chat=1";
    if (const std::optional<std::string> question = notification.blockingQuestionId()) {
      route += "&question=" + platform::encodeQueryValue(*question);
    }
  }
  return route;
}

std::optional<std::string> systemNotificationActionAppRoute(const std::optional<std::string>& actionUrl,
                                                            SystemNotificationSource source) {
  const std::string held = actionUrl.value_or("");
  const std::string_view text = trimmed(held);
  if (text.empty()) return std::nullopt;
  const UriHandle uri = parseUri(std::string(text));
  if (!uri || !g_uri_get_host(uri.get()) || *g_uri_get_host(uri.get()) == '\0') return std::nullopt;
  const std::string scheme = lower(field(g_uri_get_scheme(uri.get())));
  if (scheme != "https" && scheme != "http") return std::nullopt;
  // Runs before inAppPath, which would refuse a foreign host. A "record_" share does not return
  // here and still has to pass the origin check.
  if (source == SystemNotificationSource::shareGranted) {
    const std::vector<std::string> segments = segmentsOf(field(g_uri_get_path(uri.get())));
    std::optional<std::string> share = recordShareRoute(uri.get());
    if (share && !segments.empty() && segments.back().starts_with("recordpub_")) return share;
  }
  return inAppPath(uri.get());
}

// The answer is the trimmed text with its own spelling kept; only the comparison of the scheme is
// in lower case. Schemes outside the three listed give none.
std::optional<std::string> parseSystemNotificationUri(std::string_view text) {
  const std::string address(trimmed(text));
  if (address.empty()) return std::nullopt;
  if (!g_uri_peek_scheme(address.c_str())) {
    const std::string withScheme = "https://" + address;
    if (!g_uri_is_valid(withScheme.c_str(), G_URI_FLAGS_ENCODED, nullptr)) return std::nullopt;
    return withScheme;
  }
  if (!g_uri_is_valid(address.c_str(), G_URI_FLAGS_ENCODED, nullptr)) return std::nullopt;
  const std::string scheme = lower(field(g_uri_peek_scheme(address.c_str())));
  if (scheme != "https" && scheme != "http" && scheme != "mailto") return std::nullopt;
  return address;
}

// An exact comparison, so routes that differ only in their query count as different locations.
bool isSameSystemNotificationLocation(std::string_view route, std::string_view location) { return route == location; }

// Works byte by byte: the signs are all ASCII, so the bytes of a multibyte UTF-8 character pass
// unchanged.
std::string escapeSystemNotificationMarkdown(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (std::string_view("\\`*_{}[]()#+-.!|>").find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string linkifySystemNotificationBareUrls(std::string_view message) {
  std::string result;
  GMatchInfo* info = nullptr;
  g_regex_match_full(bareUrlPattern(), message.data(), static_cast<gssize>(message.size()), 0,
                     static_cast<GRegexMatchFlags>(0), &info, nullptr);
  // End of the input already written out. A skipped match leaves it in place, so its text is
  // copied unchanged with the next link or the tail.
  std::size_t copied = 0;
  while (info && g_match_info_matches(info)) {
    gint start = -1;
    gint end = -1;
    if (g_match_info_fetch_pos(info, 0, &start, &end) && start >= 0) {
      const auto from = static_cast<std::size_t>(start);
      const auto to = static_cast<std::size_t>(end);
      // The pattern's look-behind only stops a match right after "](". The host name further
      // inside the same target can still match, and this test skips it.
      if (!insideMarkdownLink(message, from)) {
        std::string_view match = message.substr(from, to - from);
        // Closing punctuation belongs to the sentence: a match of 16 characters ending in one full
        // stop links 15 and puts the stop after the link.
        std::size_t kept = match.size();
        while (kept > 0 && std::string_view(".,;:!?").find(match[kept - 1]) != std::string_view::npos) --kept;
        const std::string_view rest = match.substr(0, kept);
        if (const std::optional<std::string> target = parseSystemNotificationUri(rest); target && !rest.empty()) {
          result.append(message.substr(copied, from - copied));
          result += "[" + std::string(rest) + "](" + *target + ")" + std::string(match.substr(kept));
          // The punctuation cut off above is already written, so copying resumes after the whole
          // match.
          copied = to;
        }
      }
    }
    if (!g_match_info_next(info, nullptr)) break;
  }
  g_match_info_free(info);
  result.append(message.substr(copied));
  return result;
}

// The title is escaped for every source, since an asterisk in it could end the bold early. Outside
// share grants, the message's own markdown stays in force.
std::string systemNotificationMarkdown(const SystemNotification& notification) {
  const std::string_view message = trimmed(notification.message);
  const std::string body = notification.source == SystemNotificationSource::shareGranted
                               ? escapeSystemNotificationMarkdown(message)
                               : linkifySystemNotificationBareUrls(message);
  return "**" + escapeSystemNotificationMarkdown(notification.title) + "** " + body;
}

}  // namespace tessarel
