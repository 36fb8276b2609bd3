/*
 * Produces valid UTF-8 in two ways: by encoding one code point by hand, or by having GLib repair a
 * whole text.
 */
#include "shared/src/utils/utf8_append.h"

#include <glib.h>

namespace tessarel {

void appendUtf8(std::string& out, unsigned long code) {
  // Past this line the code is at most 0x10FFFF, so the four branches cover every value.
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    // Four bits, then six and six: 0x20AC gives E2 82 AC.
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string validUtf8(std::string_view text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::string(text);
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  // g_utf8_make_valid returns a new allocation that the caller frees, so the text is copied out
  // first.
  g_free(valid);
  return result;
}

}  // namespace tessarel
