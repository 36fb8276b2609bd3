/*
 * Checks and normalises what a user types as a blocked sender. Validation works on the trimmed
 * text and returns the first message that applies; normalising trims the same way but checks
 * nothing, so text must be validated first: a blank one would become "@".
 */
#include "shared/src/mailbox/models/email_blocklist.h"

#include <glib.h>

#include <algorithm>

#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// Any white space, a no-break space included, as a typed entry may hold one pasted from a page.
bool hasWhiteSpace(std::string_view text) {
  // GLib's character walk needs valid UTF-8; other bytes get an ASCII test so that the loop below
  // cannot run past the end.
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    return std::any_of(text.begin(), text.end(), [](char c) { return g_ascii_isspace(c); });
  }
  // Steps by character, not byte: a no-break space is the two bytes C2 A0 and is seen only once
  // decoded.
  for (const char* at = text.data(); at < text.data() + text.size(); at = g_utf8_next_char(at)) {
    if (g_unichar_isspace(g_utf8_get_char(at))) return true;
  }
  return false;
}

std::string lowerCase(std::string_view text) {
  // Validation with a length also rejects embedded NULs, so the C string from g_utf8_strdown is
  // not cut short below.
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return lowerCaseAscii(text);
  gchar* lower = g_utf8_strdown(text.data(), static_cast<gssize>(text.size()));
  std::string result(lower);
  g_free(lower);
  return result;
}

}  // namespace

std::optional<std::string> EmailBlocklist::validateSenderEntry(std::string_view typed) {
  const std::string_view entry = trimUnicodeSpace(typed);
  if (entry.empty()) return "Enter an email address or a domain.";
  if (hasWhiteSpace(entry)) return "Spaces are not allowed.";
  const std::string atExample = "@" + std::string(kExampleDomain);
  const std::size_t at = entry.find('@');
  if (at == std::string_view::npos) return validateDomainPart(entry, kExampleDomain);
  if (at == 0) {
    const std::string_view rest = entry.substr(1);
    // Both "@" alone and "@a@b" fail this test and get the message below.
    if (!rest.empty() && rest.find('@') == std::string_view::npos) return validateDomainPart(rest, atExample);
    return "Enter a domain like " + atExample + " or a full email address.";
  }
  // Splitting at the first "@" leaves any second one in the domain: "a@b@c" gives "b@c" and is
  // refused, "jane@" gives an empty domain.
  const std::string_view domain = entry.substr(at + 1);
  if (domain.find('@') != std::string_view::npos) return "An email address can only contain one @.";
  if (domain.empty()) return "Enter a complete email address (" + std::string(kExampleAddress) + ").";
  return validateDomainPart(domain, kExampleDomain);
}

std::optional<std::string> EmailBlocklist::validateDomainPart(std::string_view domain, std::string_view example) {
  if (domain.find('.') == std::string_view::npos) {
    return "A domain must contain a dot (e.g. " + std::string(example) + ").";
  }
  // "*.*" has its dot but no letter or digit and is refused; "*.example.com" passes.
  if (std::none_of(domain.begin(), domain.end(), [](char c) { return g_ascii_isalnum(c); })) {
    return "A domain needs more than wildcards (e.g. " + std::string(example) + ").";
  }
  return std::nullopt;
}

std::string EmailBlocklist::normalizeSenderEntry(std::string_view typed) {
  std::string entry = lowerCase(trimUnicodeSpace(typed));
  if (entry.find('@') == std::string::npos) entry.insert(0, "@");
  return entry;
}

}  // namespace tessarel
