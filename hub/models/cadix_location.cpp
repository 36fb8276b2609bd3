#include "hub/models/cadix_location.h"

#include <algorithm>

#include "platform/http/url_encoding.h"
#include "platform/router/location.h"

namespace cadix {
namespace {

// What a panel token is made of stays as written.
constexpr std::string_view kKeptInValues = ":,";

std::string decodeFormText(std::string_view text) {
  std::string spaced(text);
  std::replace(spaced.begin(), spaced.end(), '+', ' ');
  return tessarel::platform::decodePathSegment(spaced);
}

}  // namespace

CadixLocation CadixLocation::parse(std::string_view text) {
  CadixLocation location;
  if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) {
    location.fragment = std::string(text.substr(hash + 1));
    text = text.substr(0, hash);
  }
  const std::size_t mark = text.find('?');
  location.path = std::string(text.substr(0, mark));
  std::string_view pairs = mark == std::string_view::npos ? std::string_view() : text.substr(mark + 1);
  while (!pairs.empty()) {
    const std::size_t amp = pairs.find('&');
    const std::string_view pair = pairs.substr(0, amp);
    if (!pair.empty()) {
      const std::size_t equals = pair.find('=');
      std::string value = equals == std::string_view::npos ? std::string() : decodeFormText(pair.substr(equals + 1));
      location.setQueryValue(decodeFormText(pair.substr(0, equals)), std::move(value));
    }
    if (amp == std::string_view::npos) break;
    pairs.remove_prefix(amp + 1);
  }
  return location;
}

std::vector<std::string> CadixLocation::segments() const {
  std::vector<std::string> found;
  std::string_view rest = path;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    if (!segment.empty()) found.push_back(tessarel::platform::decodePathSegment(segment));
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return found;
}

std::optional<std::string> CadixLocation::queryValue(std::string_view key) const {
  for (const auto& [name, value] : query) {
    if (name == key) return value;
  }
  return std::nullopt;
}

void CadixLocation::setQueryValue(const std::string& key, std::string value) {
  for (auto& [name, held] : query) {
    if (name == key) {
      held = std::move(value);
      return;
    }
  }
  query.emplace_back(key, std::move(value));
}

void CadixLocation::removeQueryValue(std::string_view key) {
  std::erase_if(query, [key](const auto& pair) { return pair.first == key; });
}

std::string CadixLocation::text() const {
  std::string written = path;
  for (std::size_t i = 0; i < query.size(); ++i) {
    written += i == 0 ? '?' : '&';
    written += tessarel::platform::encodeQueryValue(query[i].first) + "=" +
               tessarel::platform::encodeQueryValue(query[i].second, kKeptInValues);
  }
  if (fragment) written += "#" + *fragment;
  return written;
}

}  // namespace cadix
