/*
 * Picks two cookies out of a joined Set-Cookie value by pattern and keeps them in a small ordered
 * list, which is written back as one request header. Attributes such as Path are dropped, since a
 * capture stops at the first ";" or ",".
 */
#include "shared/src/api/sticky_cookies.h"

#include <algorithm>
#include <array>
#include <regex>

namespace tessarel {
namespace {

struct StickyName {
  const char* name;
  std::regex pattern;
};

// The first value given to the name; a longer name that merely begins with it (AWSALBTG) does not match.
const std::array<StickyName, 2>& stickyNames() {
  // Compiled once, on first use, and shared by all clients.
  static const std::array<StickyName, 2> names{{
      {"AWSALB", std::regex(R"((?:^|,)\s*AWSALB=([^;,]*))", std::regex::icase)},
      {"AWSALBCORS", std::regex(R"((?:^|,)\s*AWSALBCORS=([^;,]*))", std::regex::icase)},
  }};
  return names;
}

}  // namespace

void StickyCookies::storeFrom(const std::string& setCookie) {
  if (setCookie.empty()) return;
  for (const auto& [name, pattern] : stickyNames()) {
    std::smatch match;
    // From "AWSALB=x; Path=/,AWSALBCORS=y" the two rounds store x and y; a name not found leaves
    // its stored value alone.
    if (!std::regex_search(setCookie, match, pattern)) continue;
    const std::string value = match[1].str();
    auto stored =
        std::find_if(cookies_.begin(), cookies_.end(), [&](const auto& entry) { return entry.first == name; });
    if (value.empty()) {
      if (stored != cookies_.end()) cookies_.erase(stored);
    } else if (stored != cookies_.end()) {
      stored->second = value;
    } else {
      cookies_.emplace_back(name, value);
    }
  }
}

std::optional<std::string> StickyCookies::cookieHeader() const {
  if (cookies_.empty()) return std::nullopt;
  std::string header;
  for (const auto& [name, value] : cookies_) {
    if (!header.empty()) header += "; ";
    header += name + "=" + value;
  }
  return header;
}

}  // namespace tessarel
