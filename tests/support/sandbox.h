#pragma once

#include <filesystem>

namespace tessarel::test {

// The private directory of this test process. HOME, the XDG directories and TMPDIR point inside it,
// so no test sees another's files or the developer's own.
[[nodiscard]] const std::filesystem::path& sandboxDir();

// Makes a fresh sandbox and points the variables at it: the test main calls it before any test runs and again as
// each test starts, so a repeated or shuffled test never finds what an earlier one left.
void enterSandbox();

// Removes every sandbox made unless TESSAREL_KEEP_SANDBOX is set.
void leaveSandbox();

}  // namespace tessarel::test
