/*
 * Checks where a mailbox configuration sends its notices. A delivery report goes to the alert
 * callback if one is set, else to the toast, else nowhere. The alert returns a future which the
 * report does not wait for, so its failure has to surface through the platform's handler for
 * unobserved errors.
 */
#include "shared/src/mailbox/state/mailbox_config.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/errors/exception_text.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

TEST(MailboxConfigTest, ADeliveryGoesToTheAlertElseToTheToastElseNowhere) {
  std::vector<std::string> shown;
  const MailboxConfig empty;
  empty.toast(MailboxToastLevel::info, "dropped");
  empty.reportDelivery(MailboxToastLevel::success, "dropped too");

  const MailboxConfig toastOnly{.onToast = [&shown](MailboxToastLevel level, const std::string& message) {
    shown.push_back(toString(level) + " " + message);
  }};
  toastOnly.reportDelivery(MailboxToastLevel::success, "Your message was sent to priya@example.com");

  // The copy keeps onToast, so the single alert line expected below also shows that a delivery is
  // not reported twice.
  MailboxConfig both = toastOnly;
  // Left open until after the check: reportDelivery would never return here if it waited for the
  // alert.
  platform::Completer<void> alertShown;
  both.onDeliveryAlert = [&shown, &alertShown](MailboxToastLevel level, std::string message) {
    shown.push_back("alert " + toString(level) + " " + message);
    return alertShown.future();
  };
  both.reportDelivery(MailboxToastLevel::error, "The message could not be sent");
  EXPECT_EQ(shown, (std::vector<std::string>{"MailboxToastLevel.success Your message was sent to priya@example.com",
                                             "alert MailboxToastLevel.error The message could not be sent"}))
      << "the alert is not awaited";
  alertShown.complete();
  test::runPendingEvents();
}

TEST(MailboxConfigTest, AFailedAlertIsReportedRatherThanLost) {
  std::vector<std::string> reported;
  // The handler is global and refers to a local vector, so it has to be reset before this test
  // returns.
  platform::setUnobservedErrorHandler(
      [&reported](std::exception_ptr error) { reported.push_back(describeException(error).text); });
  const MailboxConfig config{.onDeliveryAlert = [](MailboxToastLevel, std::string) {
    return platform::Future<void>::failed(std::make_exception_ptr(std::runtime_error("no overlay")));
  }};
  config.reportDelivery(MailboxToastLevel::warning, "Scheduled");
  // The failure is reported from the event loop, not inside reportDelivery, so the events must run
  // before the handler is taken away.
  test::runPendingEvents();
  platform::setUnobservedErrorHandler({});
  EXPECT_EQ(reported, std::vector<std::string>{"no overlay"});
}

}  // namespace
}  // namespace tessarel
