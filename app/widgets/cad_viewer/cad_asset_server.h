#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/services/report_renderer/loopback_asset_server.h"
#include "platform/async/future.h"

namespace tessarel {

// The ports of the CAD page's loopback server, tried in this order before one the system picks.
inline constexpr std::array<std::uint16_t, 4> kCadViewerPorts = {47821, 47822, 47823, 47824};

// What the CAD page's server is: owned by "CadDrawingView", for "the CAD viewer", on kCadViewerPorts, serving the
// page compiled into the program (assets/cad) under a Content-Security-Policy that lets it run only its own script
// and fetch the drawing.
[[nodiscard]] LoopbackAssetServerOptions cadAssetServerOptions();

// The process's one CAD page server, started by the first drawing shown and kept, with a failed start, for the rest
// of the process. Main loop only.
[[nodiscard]] LoopbackAssetServer& cadAssetServer();

// "http://127.0.0.1:<port>/index.html" on `server` (the process's by default) once it serves; fails as
// LoopbackAssetServer::origin fails. `server` must outlive the future.
[[nodiscard]] platform::Future<std::string> resolveCadPageUrl(LoopbackAssetServer& server = cadAssetServer());

}  // namespace tessarel
