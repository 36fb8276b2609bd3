/*
 * Turns a GError into an exception and sorts its domain and code into failures before sending and
 * failures of the connection; it also words the message for a reply over its size bound.
 */
#include "platform/http/transport_error.h"

#include <gio/gio.h>
#include <libsoup/soup.h>

namespace tessarel::platform {

// A null error is accepted and gives the fallback message with domain and code 0.
GlibError::GlibError(const GError* error)
    : std::runtime_error(error && error->message ? error->message : "Unknown GLib error"),
      domain_(error ? error->domain : 0),
      code_(error ? error->code : 0) {}

bool GlibError::isUnsentFailure() const {
  if (domain_ == G_RESOLVER_ERROR) return true;
  // Codes are unique only within a domain, so the domain is settled before any code is compared.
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
  if (domain_ == SOUP_SESSION_ERROR) return code_ == SOUP_SESSION_ERROR_PARSING || code_ == SOUP_SESSION_ERROR_ENCODING;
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

namespace {

std::string sizeText(std::size_t bytes) {
  constexpr std::size_t kKilobyte = 1024;
  constexpr std::size_t kMegabyte = kKilobyte * 1024;
  // Only whole multiples take the larger unit: 65536 gives "64 KB", while 1536 stays "1536 bytes".
  if (bytes >= kMegabyte && bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
  if (bytes >= kKilobyte && bytes % kKilobyte == 0) return std::to_string(bytes / kKilobyte) + " KB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace

ReplyTooLargeError::ReplyTooLargeError(std::size_t limit)
    : std::runtime_error("The server's reply is larger than " + sizeText(limit) + " and was not read"), limit_(limit) {}

}  // namespace tessarel::platform
