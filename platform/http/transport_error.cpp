#include "platform/http/transport_error.h"

#include <glib.h>

namespace tessarel::platform {

GlibError::GlibError(const GError* error)
    : std::runtime_error(error && error->message ? error->message : "Unknown GLib error"),
      domain_(error ? error->domain : 0),
      code_(error ? error->code : 0) {}

}  // namespace tessarel::platform
