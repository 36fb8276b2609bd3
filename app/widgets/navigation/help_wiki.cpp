/*
 * Derives the wiki's address from the configured web site at each call and hands it to the
 * desktop; a failure is only logged.
 */
#include "app/widgets/navigation/help_wiki.h"

#include "shared/src/config/config.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/widgets/external_url.h"

namespace tessarel {

std::string helpWikiUrl() { return Config::webAppUrl() + "/wiki"; }

void openHelpWiki(Gtk::Widget& context) {
  if (!openExternalUrl(context, helpWikiUrl())) logInfo("[Wiki] the desktop could not open the help wiki");
}

}  // namespace tessarel
