#include "shared/src/widgets/chat/state/chat_link_target.h"

#include <glib.h>

#include <string>

namespace tessarel {

ChatLinkAction chatLinkActionFor(std::string_view target) {
  const std::string uri(target);
  if (uri.empty() || !g_uri_is_valid(uri.c_str(), G_URI_FLAGS_NONE, nullptr)) return ChatLinkAction::ignore;
  // Lower case, interned by GLib.
  const char* peeked = g_uri_peek_scheme(uri.c_str());
  const std::string scheme = peeked ? peeked : "";
  if (scheme == "citation") return ChatLinkAction::citation;
  if (scheme == "http" || scheme == "https" || scheme == "mailto") return ChatLinkAction::openExternal;
  return ChatLinkAction::ignore;
}

}  // namespace tessarel
