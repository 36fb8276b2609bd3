#pragma once

#include <string>
#include <string_view>

namespace tessarel {

// Whether the renderer's web view may go to `target`: "about:blank" and "about:srcdoc" (the page's own frames), and
// the renderer page itself, whatever its query or fragment (scheme, host, port and path equal to `rendererUri`'s).
// Anything else, text that is no URI included, is refused.
[[nodiscard]] bool isAllowedNativeReportRendererNavigation(std::string_view target, std::string_view rendererUri);

// Whether `pageUri`, the page that made a bridge call, is the renderer page: scheme, host, port and path as
// `rendererUri`'s.
[[nodiscard]] bool isReportRendererPage(std::string_view pageUri, std::string_view rendererUri);

// `url` as it may be logged: the value of every query parameter "token" replaced by "<redacted>" in the query's
// encoding ("%3Credacted%3E"), everything else as it was. Text that is no URI, and a URI without such a parameter,
// come back unchanged.
[[nodiscard]] std::string redactReportRendererUrl(std::string_view url);

}  // namespace tessarel
