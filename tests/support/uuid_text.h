#pragma once

#include <string_view>

namespace tessarel::test {

// A version 4 UUID in the canonical lower-case form: "8-4-4-4-12" hex digits, the version digit 4 and the variant
// digit one of 8, 9, a, b. Plain checks rather than a regular expression, which took seconds to compile per file.
[[nodiscard]] bool isCanonicalUuidV4(std::string_view text);

}  // namespace tessarel::test
