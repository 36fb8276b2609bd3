/*
 * Swaps in a handler that stores the message in a file-level string, to show that a check that
 * holds reports nothing and a failed one reports its text.
 */
#include "platform/async/soft_assert.h"

#include <gtest/gtest.h>

#include <string>

namespace tessarel::platform::soft_assert_test {
namespace {

std::string lastMessage;

void recordMessage(std::string_view message, const std::source_location&) { lastMessage = message; }

TEST(SoftAssert, AFailedCheckReportsThroughTheHandlerAndReturnsFalse) {
  lastMessage.clear();
  const SoftAssertHandler testHandler = setSoftAssertHandler(&recordMessage);
  EXPECT_TRUE(softAssert(true, "holds"));
  EXPECT_EQ(lastMessage, "");
  EXPECT_FALSE(softAssert(false, "broken invariant"));
  EXPECT_EQ(lastMessage, "broken invariant");
  // Puts the earlier handler back so that later tests don't report into recordMessage; the
  // returned pointer proves which handler was installed until now.
  EXPECT_EQ(setSoftAssertHandler(testHandler), &recordMessage);
}

}  // namespace
}  // namespace tessarel::platform::soft_assert_test
