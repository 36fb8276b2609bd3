/*
 * Builds the JSON handed to the CAD page and interprets what comes back from it. config assembles
 * the drawing, its sheets, layers and colours, and drawingKey reduces that result to a text for
 * telling whether two configurations show the same drawing. Both the decision to hand over the
 * token and the check on where the page may navigate rest on originOf, so they agree on what
 * counts as one origin. The functions keep no state between calls.
 */
#include "app/widgets/cad_viewer/cad_viewer_config.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

#include "shared/src/models/cad_drawing.h"
#include "shared/src/theme/color_scheme.h"
#include "shared/src/widgets/color_picker_dialog.h"

namespace tessarel::cad_viewer {
namespace {

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return g_ascii_tolower(c); });
  return text;
}

struct Origin {
  std::string scheme;
  std::string host;
  int port = -1;
  bool operator==(const Origin&) const = default;
};

std::optional<Origin> originOf(std::string_view url) {
  const std::string text(url);
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return std::nullopt;
  Origin origin{g_uri_get_scheme(uri) ? lowered(g_uri_get_scheme(uri)) : "",
                g_uri_get_host(uri) ? lowered(g_uri_get_host(uri)) : "", g_uri_get_port(uri)};
  g_uri_unref(uri);
  if (origin.host.empty()) return std::nullopt;
  if (origin.port < 0) origin.port = origin.scheme == "https" ? 443 : origin.scheme == "http" ? 80 : -1;
  return origin;
}

std::string hex(Color color) { return lowered(formatColorToHex(color)); }

}  // namespace

Json theme(const ColorScheme& scheme) {
  Json colors = Json::object();
  colors["bg"] = hex(scheme.surface);
  colors["fg"] = hex(scheme.onSurface);
  colors["panel"] = hex(scheme.surfaceContainerHighest);
  colors["border"] = hex(scheme.outlineVariant);
  colors["accent"] = hex(scheme.primary);
  colors["muted"] = hex(scheme.onSurfaceVariant);
  colors["error"] = hex(scheme.error);
  colors["warn"] = hex(scheme.tertiary);
  return colors;
}

Json config(const CadDrawing& drawing, const std::string& dxfUrl, const std::optional<std::string>& token,
            std::string_view restBaseUrl, std::int64_t initialSheet, const ColorScheme& scheme) {
  const std::optional<Origin> fetchedFrom = originOf(dxfUrl);
  // fetchedFrom is tested on its own because two empty optionals compare equal: without the test,
  // two addresses that both fail to parse would pass as one origin and release the token.
  const bool ownBackend = token && fetchedFrom && fetchedFrom == originOf(restBaseUrl);
  Json made = Json::object();
  made["name"] = drawing.name;
  made["dxfUrl"] = dxfUrl;
  made["dxfBytes"] = drawing.dxfBytes;
  made["authorization"] = ownBackend ? "Bearer " + *token : std::string();
  made["initialSheet"] = initialSheet;
  Json sheets = Json::array();
  for (const CadDrawingSheet& sheet : drawing.sheets) sheets.push_back(sheet.toJson());
  made["sheets"] = std::move(sheets);
  Json layers = Json::array();
  for (const CadDrawingLayer& layer : drawing.layers) layers.push_back(layer.toJson());
  made["layers"] = std::move(layers);
  made["theme"] = theme(scheme);
  return made;
}

std::string drawingKey(const Json& config) {
  Json copy = config;
  if (copy.is_object()) copy.erase("initialSheet");
  // Bytes that are not valid UTF-8 are replaced; the default handler would throw on them.
  return copy.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::int64_t> reportedSheet(std::string_view argumentJson) {
  // With exceptions off, malformed text yields a discarded value, which the object check below
  // turns away.
  const Json argument = Json::parse(argumentJson, nullptr, false);
  if (!argument.is_object()) return std::nullopt;
  const auto type = argument.find("type");
  if (type == argument.end() || !type->is_string() || type->get<std::string>() != "cad-viewer-sheet") {
    return std::nullopt;
  }
  const auto page = argument.find("page");
  if (page == argument.end() || !page->is_number()) return std::nullopt;
  // Truncation is toward zero and only the magnitude is bounded below, so 0 or -3 is returned as
  // it stands.
  const double value = std::trunc(page->get<double>());
  // Far outside any drawing's sheets; also keeps the cast defined.
  if (!std::isfinite(value) || std::fabs(value) > 1e9) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

bool allowsNavigation(std::string_view target, std::string_view pageUrl) {
  if (target.empty()) return false;
  // The target must have an origin itself; otherwise two unparseable addresses would match as
  // equal empty optionals.
  const std::optional<Origin> to = originOf(target);
  return to && to == originOf(pageUrl);
}

}  // namespace tessarel::cad_viewer
