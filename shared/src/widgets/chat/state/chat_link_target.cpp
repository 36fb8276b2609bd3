/*
 * Lets a target's scheme decide only once GLib accepts it as an absolute URI, so "report.pdf",
 * which has no scheme, is ignored before any scheme is compared.
 */
#include "shared/src/widgets/chat/state/chat_link_target.h"

#include <glib.h>

#include <string>

#include "shared/src/utils/external_url_rule.h"

namespace tessarel {

ChatLinkAction chatLinkActionFor(std::string_view target) {
  const std::string uri(target);
  if (uri.empty() || !g_uri_is_valid(uri.c_str(), G_URI_FLAGS_NONE, nullptr)) return ChatLinkAction::ignore;
  if (uriSchemeOf(uri) == "citation") return ChatLinkAction::citation;
  return opensOutsideTheApp(uri) ? ChatLinkAction::openExternal : ChatLinkAction::ignore;
}

}  // namespace tessarel
