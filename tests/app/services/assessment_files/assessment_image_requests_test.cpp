/*
 * Checks that AssessmentImageRequests asks its loader once for an id and answers later requests
 * for it from the first outcome, be it an image or an error.
 */
#include "app/services/assessment_files/assessment_image_requests.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "tests/support/run_loop.h"

namespace tessarel::assessment_image_requests_test {
namespace {

TEST(AssessmentImageRequests, EachIdIsRequestedOnceEvenWhenItsRecordCouldNotBeRead) {
  std::map<std::string, int> asked;
  AssessmentImageRequests requests([&asked](std::string id) {
    ++asked[id];
    if (id == "0xbad") {
      return platform::Future<AssessmentImage>::failed(std::make_exception_ptr(std::runtime_error("HTTP 500")));
    }
    return platform::Future<AssessmentImage>::ready(AssessmentImage::fromJson(Json{{"id", id}}));
  });
  // Three rounds ask for each of the two ids three times, yet each count must stay at 1.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(test::runUntilComplete(requests.get("0x1")).id, "0x1");
    // The loader's future has already failed, so the error can be read without running the loop.
    EXPECT_TRUE(requests.get("0xbad").hasError());
  }
  EXPECT_EQ(test::runUntilComplete(requests.get("0x2")).id, "0x2");
  EXPECT_EQ(asked, (std::map<std::string, int>{{"0x1", 1}, {"0x2", 1}, {"0xbad", 1}}));
}

}  // namespace
}  // namespace tessarel::assessment_image_requests_test
