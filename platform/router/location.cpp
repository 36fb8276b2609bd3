/*
 * Takes locations apart and picks the one to start at. Parsing cuts the text at its delimiters
 * first and decodes query keys and values afterwards, so an encoded delimiter stays part of its
 * value. The launch location comes from a value kept for the whole process, then the environment,
 * then "/".
 */
#include "platform/router/location.h"

#include <glib.h>

#include <algorithm>
#include <utility>

namespace tessarel::platform {
namespace {

constexpr const char* kStartLocationVariable = "TESSAREL_START_LOCATION";

bool isApplicationPath(std::string_view text) { return text.starts_with('/') && !text.starts_with("//"); }

std::optional<std::string>& givenLaunchLocation() {
  static std::optional<std::string> location;
  return location;
}

std::string decodeFormValue(std::string_view value) {
  std::string spaced(value);
  // Plus signs go first, so that an encoded one survives: "a+b%2Bc" becomes "a b+c".
  std::replace(spaced.begin(), spaced.end(), '+', ' ');
  return decodePathSegment(spaced);
}

}  // namespace

std::string decodePathSegment(std::string_view segment) {
  if (segment.find('%') == std::string_view::npos) return std::string(segment);
  // The end is passed because a view need not be null-terminated. GLib answers null for a bad
  // escape, so "100%" comes back unchanged.
  gchar* decoded = g_uri_unescape_segment(segment.data(), segment.data() + segment.size(), nullptr);
  if (!decoded) return std::string(segment);
  std::string text(decoded);
  g_free(decoded);
  return text;
}

Location Location::parse(std::string_view location) {
  Location parsed;
  // The fragment goes before the search for "?", so "/a#x?y=1" has the path "/a" and no query.
  location = location.substr(0, location.find('#'));
  const std::size_t mark = location.find('?');
  parsed.path = std::string(location.substr(0, mark));
  if (parsed.path.empty()) parsed.path = "/";
  if (mark != std::string_view::npos) parsed.query = std::string(location.substr(mark + 1));

  std::string_view rest = parsed.path;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    // "/s//a%2Fb/" gives "s" and "a%2Fb".
    if (!segment.empty()) parsed.segments.emplace_back(segment);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }

  std::string_view pairs = parsed.query;
  while (!pairs.empty()) {
    const std::size_t amp = pairs.find('&');
    const std::string_view pair = pairs.substr(0, amp);
    if (!pair.empty()) {
      // Splits at the first "=" only: "k=a=b" gives k the value "a=b", and a bare "k" gets an
      // empty one.
      const std::size_t equals = pair.find('=');
      const std::string key = decodeFormValue(pair.substr(0, equals));
      const std::string value = equals == std::string_view::npos ? "" : decodeFormValue(pair.substr(equals + 1));
      parsed.queryParameters.insert_or_assign(key, value);
    }
    if (amp == std::string_view::npos) break;
    pairs.remove_prefix(amp + 1);
  }
  return parsed;
}

// The program's own name must not be in the list: an absolute one would be taken as the location.
std::optional<std::string> startLocationArgument(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (isApplicationPath(argument)) return argument;
  }
  return std::nullopt;
}

void setLaunchLocation(std::string location) { givenLaunchLocation() = std::move(location); }

std::string launchLocation() {
  // A set value that is no application path, such as "analytics", is passed over for the
  // environment.
  if (const std::optional<std::string>& set = givenLaunchLocation(); set && isApplicationPath(*set)) return *set;
  const char* given = g_getenv(kStartLocationVariable);
  if (!given || given[0] != '/') return "/";
  return given;
}

}  // namespace tessarel::platform
