/*
 * Picks initials from decoded code points rather than bytes, so a multi-byte character is never
 * split. Both public functions decode with codePointsOf and encode their picks with written.
 */
#include "shared/src/utils/initials.h"

#include <glib.h>

#include <optional>
#include <vector>

namespace tessarel {
namespace {

std::vector<gunichar> codePointsOf(std::string_view text) {
  std::vector<gunichar> out;
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  for (const gchar* p = valid; *p != '\0'; p = g_utf8_next_char(p)) out.push_back(g_utf8_get_char(p));
  g_free(valid);
  return out;
}

std::string written(gunichar c, bool upperCase) {
  // Six bytes is the most g_unichar_to_utf8 writes; it adds no terminator, hence the explicit
  // length below.
  char out[6];
  const gint length = g_unichar_to_utf8(upperCase ? g_unichar_toupper(c) : c, out);
  return std::string(out, static_cast<std::size_t>(length));
}

}  // namespace

std::string initialsOf(std::string_view text, std::string_view fallback, InitialsRule rule) {
  const auto isSeparator = [&rule](gunichar c) {
    // The ASCII check must precede the cast, which keeps only the low byte: U+012E would otherwise
    // match a "." separator.
    return g_unichar_isspace(c) || (c < 0x80 && rule.separators.find(static_cast<char>(c)) != std::string_view::npos);
  };
  std::vector<gunichar> firsts;
  std::optional<gunichar> firstVisible;
  bool inWord = false;
  for (const gunichar c : codePointsOf(text)) {
    // Noted before the separator test, so "--" with "-" as separator still yields "-".
    if (!firstVisible && !g_unichar_isspace(c)) firstVisible = c;
    if (isSeparator(c)) {
      inWord = false;
    } else if (!inWord) {
      inWord = true;
      firsts.push_back(c);
    }
  }
  if (!firstVisible) return std::string(fallback);
  if (firsts.empty()) return written(*firstVisible, rule.upperCase);
  std::string initials = written(firsts.front(), rule.upperCase);
  // "Ann Bea Cole" gives "AB" with firstTwoWords, otherwise "AC".
  if (firsts.size() > 1) initials += written(rule.firstTwoWords ? firsts[1] : firsts.back(), rule.upperCase);
  return initials;
}

std::string initialOf(std::string_view text, std::string_view fallback) {
  for (const gunichar c : codePointsOf(text)) {
    if (!g_unichar_isspace(c)) return written(c, true);
  }
  return std::string(fallback);
}

}  // namespace tessarel
