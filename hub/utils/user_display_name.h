#pragma once

#include <string>

namespace tessarel {
class User;
}

namespace cadix {

// First and last name, each trimmed, joined by a space and trimmed (a missing part counts as empty); else the e-mail;
// else `fallback`, which each view names ("unknown", "Unnamed user", "Unnamed", "User"). A null user has neither.
[[nodiscard]] std::string userDisplayName(const tessarel::User* user, const std::string& fallback);

// The first letters of the first and the last name, upper-cased; else, when `fromEmail`, the e-mail's first letter
// upper-cased; else "?". Letters are whole UTF-8 characters.
[[nodiscard]] std::string userInitials(const tessarel::User* user, bool fromEmail = true);

}  // namespace cadix
