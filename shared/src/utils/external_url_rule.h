#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

// The scheme of an address in lower case ("https" of "HTTPS://x"); empty when it has none.
[[nodiscard]] std::string uriSchemeOf(std::string_view url);

// Whether an address may be handed to another application: a valid URI with the scheme http, https or mailto
// (any case). Text from outside (agent answers, documents) can carry addresses, so nothing else leaves the app.
[[nodiscard]] bool opensOutsideTheApp(std::string_view url);

// The address as it may be handed to another application, or none when opensOutsideTheApp refuses it. A mail
// address keeps only the fields of a new message (to, cc, bcc, subject, body, named in any case): a link may not
// ask the mail program for anything else, such as a local file to attach. Anything else stays as given.
[[nodiscard]] std::optional<std::string> externalUrlToOpen(std::string_view url);

// An address that opens outside as a web page: http or https with a host (no mail address).
[[nodiscard]] bool opensOutsideAsWebPage(std::string_view url);

}  // namespace tessarel
