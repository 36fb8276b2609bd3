#include "shared/src/utils/external_url_rule.h"

#include <gtest/gtest.h>

namespace tessarel {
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

}  // namespace
}  // namespace tessarel
