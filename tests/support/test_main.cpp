#include <gmock/gmock.h>

#include "tests/support/sandbox.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  tessarel::test::enterSandbox();
  const int status = RUN_ALL_TESTS();
  tessarel::test::leaveSandbox();
  return status;
}
