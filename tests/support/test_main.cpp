#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/async/soft_assert.h"
#include "tests/support/log_capture.h"
#include "tests/support/sandbox.h"
#include "tests/support/shared_state_reset.h"

namespace {

// In tests a broken invariant fails the running test; the product logs it and recovers.
void failTestOnSoftAssert(std::string_view message, const std::source_location& where) {
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "Soft assertion failed: " << message;
}

// Each test starts in a sandbox of its own, and leaves no shared state to the next: a test that sets a time zone
// does not move the dates of the ones after it.
class FreshStatePerTest : public testing::EmptyTestEventListener {
 public:
  FreshStatePerTest() {
    if (const char* zone = std::getenv("TZ")) zone_ = zone;
  }

 private:
  void OnTestStart(const testing::TestInfo&) override { tessarel::test::enterSandbox(); }
  void OnTestEnd(const testing::TestInfo&) override {
    tessarel::test::resetSharedState();
    if (zone_) {
      setenv("TZ", zone_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  std::optional<std::string> zone_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  tessarel::platform::setSoftAssertHandler(&failTestOnSoftAssert);
  tessarel::test::failTestsOnToolkitMessages();
  tessarel::test::enterSandbox();
  testing::UnitTest::GetInstance()->listeners().Append(new FreshStatePerTest);
  const int status = RUN_ALL_TESTS();
  tessarel::test::leaveSandbox();
  return status;
}
