#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessarel {

// The load balancer's stickiness cookies "AWSALB" and "AWSALBCORS", the only cookies the HTTP client keeps. They
// live as long as one client, so they never cross users.
class StickyCookies {
 public:
  // Takes the cookies from a response's Set-Cookie value (several fields joined with ","). A non-empty value
  // replaces the stored one in its place, an empty one removes it, a cookie not mentioned stays.
  void storeFrom(const std::string& setCookie);
  // "AWSALB=a; AWSALBCORS=b" in the order first stored; none when nothing is stored.
  [[nodiscard]] std::optional<std::string> cookieHeader() const;

 private:
  std::vector<std::pair<std::string, std::string>> cookies_;
};

}  // namespace tessarel
