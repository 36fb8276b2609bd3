/*
 * Turns a user record into the text the views show, a full name or initials, trying weaker sources
 * in turn so that neither a null user nor blank fields leave a caller to handle the gap.
 */
#include "hub/utils/user_display_name.h"

#include "shared/src/models/user.h"
#include "shared/src/utils/initials.h"

namespace cadix {
namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\n\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1);
}

}  // namespace

std::string userDisplayName(const tessarel::User* user, const std::string& fallback) {
  if (!user) return fallback;
  // The outer trim drops the joining space when a part is missing: "" and "Lovelace" give "
  // Lovelace", then "Lovelace". Two blank parts give " ", then empty.
  const std::string full = trimmed(trimmed(user->firstName.value_or("")) + " " + trimmed(user->lastName.value_or("")));
  if (!full.empty()) return full;
  const std::string email = trimmed(user->email.value_or(""));
  return email.empty() ? fallback : email;
}

std::string userInitials(const tessarel::User* user, bool fromEmail) {
  if (!user) return "?";
  const std::string names =
      tessarel::initialOf(user->firstName.value_or("")) + tessarel::initialOf(user->lastName.value_or(""));
  if (!names.empty()) return names;
  const std::string email = fromEmail ? tessarel::initialOf(user->email.value_or("")) : std::string();
  return email.empty() ? "?" : email;
}

}  // namespace cadix
