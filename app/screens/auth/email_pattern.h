#pragma once

#include <string>

namespace tessarel {

// The e-mail check of the sign-up and confirmation forms, on the text as typed (spaces make it fail): letters,
// digits, "_", "-" and "." before the "@", dot-separated labels after it and a last label of 2 to 4 characters.
[[nodiscard]] bool isValidEmail(const std::string& text);

}  // namespace tessarel
