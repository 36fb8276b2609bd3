#include "platform/http/transport_error.h"

#include <gio/gio.h>

namespace tessarel::platform {

GlibError::GlibError(const GError* error)
    : std::runtime_error(error && error->message ? error->message : "Unknown GLib error"),
      domain_(error ? error->domain : 0),
      code_(error ? error->code : 0) {}

bool GlibError::isUnsentFailure() const {
  if (domain_ == G_RESOLVER_ERROR) return true;
  if (domain_ != G_IO_ERROR) return false;
  switch (code_) {
    case G_IO_ERROR_CONNECTION_REFUSED:
    case G_IO_ERROR_HOST_UNREACHABLE:
    case G_IO_ERROR_NETWORK_UNREACHABLE:
    case G_IO_ERROR_HOST_NOT_FOUND:
      return true;
    default:
      return false;
  }
}

bool GlibError::isConnectionFailure() const {
  if (isUnsentFailure()) return true;
  if (domain_ != G_IO_ERROR) return false;
  switch (code_) {
    case G_IO_ERROR_PARTIAL_INPUT:
    case G_IO_ERROR_CONNECTION_CLOSED:  // also a broken pipe
    case G_IO_ERROR_NOT_CONNECTED:
      return true;
    default:
      return false;
  }
}

}  // namespace tessarel::platform
