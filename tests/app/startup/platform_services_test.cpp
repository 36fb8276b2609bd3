/*
 * Checks that registration runs a list of named steps to its end, reporting a step that throws by
 * its name, and that a service asked for too early throws.
 */
#include "app/startup/platform_services.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tessarel {
namespace {

TEST(PlatformServicesTest, AFailingRegistrationIsReportedWithItsServiceAndTheOthersStillRun) {
  std::vector<std::string> ran;
  testing::internal::CaptureStderr();
  // The failing entry stands between two good ones, so the last one running shows that the throw
  // did not end the loop.
  const std::vector<std::string> failed = PlatformServices::registerAll({
      {"file selection dialogs", [&ran] { ran.push_back("file selection dialogs"); }},
      {"URL launching", [] { throw std::runtime_error("no channel"); }},
      {"keeping the screen awake", [&ran] { ran.push_back("keeping the screen awake"); }},
  });
  const std::string errors = testing::internal::GetCapturedStderr();

  EXPECT_EQ(failed, std::vector<std::string>{"URL launching"});
  EXPECT_EQ(ran, (std::vector<std::string>{"file selection dialogs", "keeping the screen awake"}));
  EXPECT_EQ(errors, "Registering the platform service \"URL launching\" failed: no channel\n");
}

TEST(PlatformServicesTest, AServiceAskedForBeforeRegistrationIsALogicError) {
  EXPECT_THROW((void)PlatformServices::urlLauncher(), std::logic_error);
}

}  // namespace
}  // namespace tessarel
