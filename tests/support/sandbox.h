#pragma once

#include <filesystem>

namespace tessarel::test {

// The private directory of this test process. HOME, the XDG directories and TMPDIR point inside it,
// so no test sees another's files or the developer's own.
[[nodiscard]] const std::filesystem::path& sandboxDir();

// Called once by the test main before any test runs.
void enterSandbox();

// Removes the sandbox unless TESSAREL_KEEP_SANDBOX is set.
void leaveSandbox();

}  // namespace tessarel::test
