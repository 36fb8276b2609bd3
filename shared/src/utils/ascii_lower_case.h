#pragma once

#include <string>
#include <string_view>

namespace tessarel {

// `text` with its ASCII letters in lower case and every other byte as it was, whatever the process's locale (so
// the bytes of UTF-8 text are never touched).
[[nodiscard]] std::string lowerCaseAscii(std::string_view text);

}  // namespace tessarel
