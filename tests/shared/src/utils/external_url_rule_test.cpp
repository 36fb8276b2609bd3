/*
 * Checks the rules for links that leave the app: which addresses may open outside it, what is left
 * of a mail address before it does, and which addresses count as web pages. Anything but a valid
 * web or mail address is refused, and externalUrlToOpen then returns no value.
 */
#include "shared/src/utils/external_url_rule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace tessarel::external_url_rule_test {
namespace {

TEST(ExternalUrlRuleTest, OnlyValidWebAndMailAddressesLeaveTheApp) {
  for (const char* url :
       {"https://example.com/a?b=c", "http://127.0.0.1:8080/", "mailto:claims@example.com", "HTTPS://example.com"}) {
    EXPECT_TRUE(opensOutsideTheApp(url)) << url;
  }
  for (const char* url : {"", "example.com", "/etc/passwd", "file:///etc/passwd", "javascript:alert(1)",
                          "citation:?type=assessment_file&file=f1&page=1", "smb://host/share", "https://[::1"}) {
    EXPECT_FALSE(opensOutsideTheApp(url)) << url;
  }
}

// Fields outside to, cc, bcc, subject and body are dropped, so a link cannot attach a local file.
// Names are compared whole, without regard to case and after percent-decoding: %61ttach is attach
// and goes, and so does subjectx. What stays keeps its spelling. A mail address also loses its
// fragment, and its question mark when no field is left, while a web address passes through
// unchanged.
TEST(ExternalUrlRuleTest, AMailAddressKeepsOnlyTheFieldsOfANewMessage) {
  const std::pair<const char*, const char*> cases[] = {
      {"mailto:a@b.nz?attach=/etc/passwd", "mailto:a@b.nz"},
      {"mailto:a@b.nz?subject=Roof&attachment=%2Fetc%2Fpasswd&body=See%20photos",
       "mailto:a@b.nz?subject=Roof&body=See%20photos"},
      {"MAILTO:a@b.nz?To=c@d.nz&CC=e@f.nz&bcc=g@h.nz", "MAILTO:a@b.nz?To=c@d.nz&CC=e@f.nz&bcc=g@h.nz"},
      {"mailto:a@b.nz?%61ttach=/etc/passwd&subject=x", "mailto:a@b.nz?subject=x"},
      {"mailto:a@b.nz?subject=x#attach=/etc/passwd", "mailto:a@b.nz?subject=x"},
      {"mailto:a@b.nz?subjectx=y&body", "mailto:a@b.nz?body"},
      {"mailto:a@b.nz", "mailto:a@b.nz"},
      {"https://example.com/a?attach=1#top", "https://example.com/a?attach=1#top"},
  };
  for (const auto& [url, opened] : cases) EXPECT_EQ(externalUrlToOpen(url), std::optional<std::string>(opened)) << url;
  EXPECT_EQ(externalUrlToOpen("file:///etc/passwd"), std::nullopt);
  EXPECT_EQ(externalUrlToOpen("javascript:alert(1)"), std::nullopt);
}

// Narrower than opensOutsideTheApp, since a mail address does not count as a web page. Three
// slashes leave the host empty, so that address fails in spite of its path.
TEST(ExternalUrlRuleTest, WebPagesAreWebAddressesWithAHost) {
  for (const char* url : {"https://example.com/a", "HTTP://127.0.0.1:8080/"})
    EXPECT_TRUE(opensOutsideAsWebPage(url)) << url;
  for (const char* url : {"mailto:a@example.com", "https://", "https:///path", "ftp://h/x", "example.com", ""}) {
    EXPECT_FALSE(opensOutsideAsWebPage(url)) << url;
  }
}

// Reading the scheme does not judge it: about is returned like any other, and a text without a
// scheme gives an empty one.
TEST(ExternalUrlRuleTest, TheSchemeIsReadInLowerCase) {
  const std::pair<const char*, const char*> cases[] = {{"HTTPS://example.com", "https"},
                                                       {"mailto:a@b.nz", "mailto"},
                                                       {"about:blank", "about"},
                                                       {"example.com", ""},
                                                       {"/etc/passwd", ""},
                                                       {"", ""}};
  for (const auto& [url, scheme] : cases) EXPECT_EQ(uriSchemeOf(url), scheme) << url;
}

}  // namespace
}  // namespace tessarel::external_url_rule_test
