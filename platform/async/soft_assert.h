#pragma once

#include <source_location>
#include <string_view>

namespace tessarel::platform {

// Checks an invariant: returns `condition`, and when it is false reports `message` through the installed handler
// (the product logs a warning and goes on; test builds install a handler that fails the running test).
//   if (!softAssert(index < size, "index past the end")) return;
bool softAssert(bool condition, std::string_view message,
                const std::source_location& where = std::source_location::current());

using SoftAssertHandler = void (*)(std::string_view message, const std::source_location& where);
// Null restores the default, a g_warning. Returns the handler it replaces, so that a test can put it back.
SoftAssertHandler setSoftAssertHandler(SoftAssertHandler handler);

}  // namespace tessarel::platform
