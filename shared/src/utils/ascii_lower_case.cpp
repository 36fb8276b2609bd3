/*
 * Lowers a copy in place, byte by byte, through GLib's locale-independent g_ascii_tolower.
 */
#include "shared/src/utils/ascii_lower_case.h"

#include <glib.h>

namespace tessarel {

std::string lowerCaseAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = g_ascii_tolower(c);
  return result;
}

}  // namespace tessarel
