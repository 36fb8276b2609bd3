#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

struct CadDrawing;
struct ColorScheme;

// What the CAD page is opened with, and what it says back. Toolkit-free.
namespace cad_viewer {

// The handler through which the page reports the sheet the user moved to.
inline constexpr const char* kEventHandler = "cadViewerEvent";

// The page's colours, keys "bg", "fg", "panel", "border", "accent", "muted", "error", "warn" in that order, each "#"
// and six lower-case hexadecimal digits (alpha dropped).
[[nodiscard]] Json theme(const ColorScheme& scheme);

// The configuration the page opens: "name", "dxfUrl", "dxfBytes", "authorization", "initialSheet" (1-based), "sheets",
// "layers", "theme", in that order; `dxfUrl` is where the drawing's DXF is fetched from. `token` goes in as
// "Bearer <token>" only when the DXF is fetched from the origin of `restBaseUrl`, the backend that issued it;
// otherwise, and without a token, "authorization" is "".
[[nodiscard]] Json config(const CadDrawing& drawing, const std::string& dxfUrl, const std::optional<std::string>& token,
                          std::string_view restBaseUrl, std::int64_t initialSheet, const ColorScheme& scheme);

// The configuration's JSON without "initialSheet": two configurations that differ only there show one drawing.
[[nodiscard]] std::string drawingKey(const Json& config);

// The 1-based sheet of a "cad-viewer-sheet" report ({"type": "cad-viewer-sheet", "page": 2.7} is 2); none for any
// other argument: another type, a page that is no number, no object, no JSON.
[[nodiscard]] std::optional<std::int64_t> reportedSheet(std::string_view argumentJson);

// Whether the page may go to `target`: only addresses of its own origin (scheme, host and port of `pageUrl`), any
// path. Text that is no absolute URI, and an empty target, are refused.
[[nodiscard]] bool allowsNavigation(std::string_view target, std::string_view pageUrl);

}  // namespace cad_viewer
}  // namespace tessarel
