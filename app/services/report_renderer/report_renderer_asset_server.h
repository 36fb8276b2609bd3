#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/services/report_renderer/loopback_asset_server.h"
#include "platform/async/future.h"

namespace tessarel {

// The ports of the report renderer's loopback server, tried in this order before one the system picks.
inline constexpr std::array<std::uint16_t, 4> kReportRendererPorts = {47831, 47832, 47833, 47834};

// What the report renderer's server is: owned by "ReportRendererView", for "the report renderer", on
// kReportRendererPorts, serving the renderer page assets compiled into the program (assets/report_renderer), with
// the page "html-host.html" under a Content-Security-Policy that lets it load only its own scripts, styles, frames
// and fonts, and images of its own, inline or over https.
[[nodiscard]] LoopbackAssetServerOptions reportRendererAssetServerOptions();

// The process's one report renderer server, started by the first renderer shown and kept for the rest of the
// process. Main loop only.
[[nodiscard]] LoopbackAssetServer& reportRendererAssetServer();

// The renderer page on the process's server, "http://127.0.0.1:<port>/html-host.html?embedded=1&nativeHost=1",
// once it serves; fails as LoopbackAssetServer::origin fails. The second form asks `server`, which must outlive the
// future.
[[nodiscard]] platform::Future<std::string> resolveEmbeddedReportRendererUri();
[[nodiscard]] platform::Future<std::string> resolveEmbeddedReportRendererUri(LoopbackAssetServer& server);

// `uri` with its query replaced by exactly "embedded=1&nativeHost=1" (any other query dropped, the fragment kept).
// Throws platform::ArgumentError for text that is no absolute URI.
[[nodiscard]] std::string withEmbeddedReportRendererMode(std::string_view uri);

}  // namespace tessarel
