/*
 * Checks which addresses the mailbox passes to the installed launcher and what it logs when one is
 * not opened. The fixture installs a fake that records each address and picks its outcome from the
 * text; tests run the returned future to its end, then compare the recorded addresses with the
 * buffered warnings.
 */
#include "shared/src/mailbox/widgets/mailbox_url_launcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

class MailboxUrlLauncherTest : public testing::Test {
 protected:
  MailboxUrlLauncherTest() {
    test::useTelemetryInThisTest();
    // An address containing "throw" gives a failed future, one containing "refused" a false
    // result, and others succeed. Recording comes first, so failed attempts are listed too.
    installMailboxUrlLauncher([this](std::string url) {
      launched.push_back(url);
      if (url.find("throw") != std::string::npos) {
        return platform::Future<bool>::failed(std::make_exception_ptr(std::runtime_error("launcher broke")));
      }
      return platform::Future<bool>::ready(url.find("refused") == std::string::npos);
    });
  }
  // The installed function holds a pointer to this fixture, so it must be replaced before the
  // fixture is gone.
  ~MailboxUrlLauncherTest() override { installMailboxUrlLauncher({}); }

  // Filters by the message's prefix, so other log lines do not disturb the comparison.
  static std::vector<std::string> warnings() {
    std::vector<std::string> found;
    for (const std::string& message : test::bufferedLogMessages()) {
      if (message.starts_with("Failed to open mailbox URL: ")) found.push_back(message);
    }
    return found;
  }

  std::vector<std::string> launched;
};

TEST_F(MailboxUrlLauncherTest, OnlyWebAndMailAddressesGoOutAndARefusalIsLoggedWithoutItsQuery) {
  // The upper-case scheme passes as well, and the launcher receives the address unchanged.
  const std::vector<std::string> opened = {"https://files.example.com/a.html", "mailto:priya@example.com",
                                           "HTTP://example.com/x"};
  for (const std::string& url : opened) test::runUntilComplete(openMailboxUrlExternally(url));
  EXPECT_EQ(launched, opened);
  EXPECT_TRUE(warnings().empty());

  test::runUntilComplete(openMailboxUrlExternally("https://refused.example.com/f.pdf?X-Amz-Signature=abc#p"));
  test::runUntilComplete(openMailboxUrlExternally("file:///etc/passwd"));
  test::runUntilComplete(openMailboxUrlExternally("javascript:alert(1)?k=v"));
  // Three opened before plus the refused one make four. The other two are logged without being
  // launched.
  EXPECT_EQ(launched.size(), 4u) << "other schemes never reach the launcher";
  EXPECT_EQ(warnings(), (std::vector<std::string>{"Failed to open mailbox URL: https://refused.example.com/f.pdf",
                                                  "Failed to open mailbox URL: file:///etc/passwd",
                                                  "Failed to open mailbox URL: javascript:alert(1)"}));
}

TEST_F(MailboxUrlLauncherTest, TextThatIsNoUriIsIgnoredAndALauncherFailurePasses) {
  // Neither text is launched or logged, unlike a well-formed address with another scheme, which
  // leaves a warning.
  test::runUntilComplete(openMailboxUrlExternally("not a url at all"));
  test::runUntilComplete(openMailboxUrlExternally(""));
  EXPECT_TRUE(launched.empty());
  EXPECT_TRUE(warnings().empty());
  // The launcher's own failure is passed on through the future and thrown where the future is
  // awaited.
  EXPECT_THROW(test::runUntilComplete(openMailboxUrlExternally("https://throw.example.com")), std::runtime_error);
}

}  // namespace
}  // namespace tessarel
