/*
 * Checks which addresses the embedded report page may load and how an address is written to a log.
 * Navigation is judged against the renderer's own address: scheme, host, port and path have to
 * match, while query and fragment may differ, and two about: pages pass as well. Redaction
 * replaces the value of a query parameter named token and leaves the rest of the text as it was.
 */
#include "app/services/report_renderer/report_renderer_navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel::report_renderer_navigation_test {
namespace {

constexpr const char* kRenderer = "http://127.0.0.1:47831/html-host.html?embedded=1&nativeHost=1";

TEST(ReportRendererNavigationTest, OnlyTheRendererPageAndItsOwnFramesMayBeVisited) {
  const std::vector<std::string> allowed = {
      "about:blank",
      "about:srcdoc",
      "http://127.0.0.1:47831/html-host.html?embedded=1&nativeHost=1",
      "http://127.0.0.1:47831/html-host.html",
      "http://127.0.0.1:47831/html-host.html?other=2",
      "http://127.0.0.1:47831/html-host.html#block-3",
  };
  // The first five each differ from the renderer in one part: port, path, a path one letter short,
  // scheme, host. Text that is no URI and empty text are refused too.
  const std::vector<std::string> refused = {
      "http://127.0.0.1:47832/html-host.html?embedded=1&nativeHost=1",
      "http://127.0.0.1:47831/index.html",
      "http://127.0.0.1:47831/html-host.htm",
      "https://127.0.0.1:47831/html-host.html",
      "http://localhost:47831/html-host.html",
      "https://example.com/",
      "about:config",
      "javascript:alert(1)",
      "data:text/html,<p>x</p>",
      "file:///etc/passwd",
      "not a uri",
      "",
  };
  for (const std::string& target : allowed) {
    EXPECT_TRUE(isAllowedNativeReportRendererNavigation(target, kRenderer)) << target;
  }
  for (const std::string& target : refused) {
    EXPECT_FALSE(isAllowedNativeReportRendererNavigation(target, kRenderer)) << target;
  }
  // This check is narrower than the one for navigation: about:srcdoc may be loaded, but it is not
  // the renderer page.
  EXPECT_TRUE(isReportRendererPage("http://127.0.0.1:47831/html-host.html?x=1", kRenderer));
  EXPECT_FALSE(isReportRendererPage("about:srcdoc", kRenderer));
  EXPECT_FALSE(isReportRendererPage("http://127.0.0.1:47831/other.html", kRenderer));
}

TEST(ReportRendererNavigationTest, TheTokenOfALoggedUrlIsRedactedAndNothingElseChanges) {
  struct Case {
    std::string url;
    std::string logged;
  };
  // Names are compared after percent-decoding, in full and with case, so to%6Ben matches while
  // tokens and Token do not. A bare token gains a redacted value, and a fragment is not searched.
  const std::vector<Case> cases = {
      {"http://127.0.0.1:9/html-host.html?token=s3cr3t&embedded=1",
       "http://127.0.0.1:9/html-host.html?token=%3Credacted%3E&embedded=1"},
      {"https://x.test/p?a=1&token=abc%20def&b=two#frag", "https://x.test/p?a=1&token=%3Credacted%3E&b=two#frag"},
      {"https://x.test/p?to%6Ben=abc", "https://x.test/p?to%6Ben=%3Credacted%3E"},
      {"https://x.test/p?token", "https://x.test/p?token=%3Credacted%3E"},
      {"https://x.test/p?tokens=abc&Token=def", "https://x.test/p?tokens=abc&Token=def"},
      {"https://x.test/p#token=abc", "https://x.test/p#token=abc"},
      {"no uri ? token=abc", "no uri ? token=abc"},
  };
  for (const Case& row : cases) EXPECT_EQ(redactReportRendererUrl(row.url), row.logged) << row.url;
}

}  // namespace
}  // namespace tessarel::report_renderer_navigation_test
