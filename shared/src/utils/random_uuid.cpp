/*
 * Makes random UUIDs with GLib and checks texts for the canonical form.
 */
#include "shared/src/utils/random_uuid.h"

#include <glib.h>

#include <cstddef>

namespace tessarel {

std::string randomUuid() {
  gchar* text = g_uuid_string_random();
  std::string uuid = text;
  // GLib allocated the text, so g_free releases it once copied.
  g_free(text);
  return uuid;
}

bool isCanonicalUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The four hyphens part 32 digits, 36 characters together.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

}  // namespace tessarel
