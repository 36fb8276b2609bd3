#include "hub/utils/user_display_name.h"

#include <glib.h>

#include "shared/src/models/user.h"

namespace cadix {
namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\n\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1);
}

// The first character of the trimmed text, upper-cased; empty for none.
std::string firstLetter(const std::optional<std::string>& text) {
  if (!text) return {};
  const std::string value = trimmed(*text);
  if (value.empty() || !g_utf8_validate(value.c_str(), static_cast<gssize>(value.size()), nullptr)) return {};
  const gunichar letter = g_unichar_toupper(g_utf8_get_char(value.c_str()));
  char buffer[8] = {};
  const int length = g_unichar_to_utf8(letter, buffer);
  return std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace

std::string userDisplayName(const tessarel::User* user, const std::string& fallback) {
  if (!user) return fallback;
  const std::string full = trimmed(user->firstName.value_or("") + " " + user->lastName.value_or(""));
  if (!full.empty()) return full;
  const std::string email = trimmed(user->email.value_or(""));
  return email.empty() ? fallback : email;
}

std::string userInitials(const tessarel::User* user, bool fromEmail) {
  if (!user) return "?";
  const std::string names = firstLetter(user->firstName) + firstLetter(user->lastName);
  if (!names.empty()) return names;
  const std::string email = fromEmail ? firstLetter(user->email) : std::string();
  return email.empty() ? "?" : email;
}

}  // namespace cadix
