#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/src/models/system_notification.h"

namespace tessarel {

// Where a notification leads: an in-app route of the route table (path and query), or none. An assessment id wins;
// a blocking question or a board run opens the assessment's chat ("?chat=1", with "&question=<id>").
[[nodiscard]] std::optional<std::string> systemNotificationAppRoute(const SystemNotification& notification);
// The in-app route of an http(s) action URL: web-app addresses under "/files", "/assessments/", "/records/",
// "/reports/", "/properties/" and the record shares "/s/record_<id>" and "/s/recordpub_<token>"; a share grant's
// "recordpub_" address on any host. None otherwise, so that it opens outside.
[[nodiscard]] std::optional<std::string> systemNotificationActionAppRoute(const std::optional<std::string>& actionUrl,
                                                                          SystemNotificationSource source);
// A link that may open outside: http, https or mailto (any case); text without a scheme gains "https://".
[[nodiscard]] std::optional<std::string> parseSystemNotificationUri(std::string_view text);
// Whether the route names the location shown now, so that opening it again pushes nothing.
[[nodiscard]] bool isSameSystemNotificationLocation(std::string_view route, std::string_view location);

// Every markdown sign with a backslash before it, so that the text shows literally.
[[nodiscard]] std::string escapeSystemNotificationMarkdown(std::string_view text);
// Bare addresses and host names as markdown links to their outside address, the trailing punctuation left outside;
// targets of links already written are left alone. The pattern is compiled once per process.
[[nodiscard]] std::string linkifySystemNotificationBareUrls(std::string_view message);
// "**" + the escaped title + "** " + the trimmed message, linked (escaped for a share grant).
[[nodiscard]] std::string systemNotificationMarkdown(const SystemNotification& notification);

}  // namespace tessarel
