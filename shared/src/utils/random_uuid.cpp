#include "shared/src/utils/random_uuid.h"

#include <glib.h>

namespace tessarel {

std::string randomUuid() {
  gchar* text = g_uuid_string_random();
  std::string uuid = text;
  g_free(text);
  return uuid;
}

}  // namespace tessarel
