/*
 * Packs a stored template's HTML, its uid and the SHA-256 of that HTML into one JSON payload,
 * adding edit anchors when blockAnchors finds blocks. Missing or non-string fields read as empty
 * text.
 */
#include "tools/dev_backend/report_template_render_payload.h"

#include <string>

#include "platform/digest/sha256.h"
#include "tools/dev_backend/report_render_payload.h"

namespace tessarel::devbackend {
namespace {

std::string reportTemplateRenderPayloadText(const Json& record, const char* key) {
  const auto found = record.find(key);
  return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

Json reportTemplateRenderPayload(const Json& reportTemplate) {
  const std::string html = reportTemplateRenderPayloadText(reportTemplate, "body");
  // The replacement uid is "0x" and the first 24 hex digits of the id's SHA-256, so the same id
  // gives the same uid on each call.
  std::string uid = reportTemplateRenderPayloadText(reportTemplate, "uid");
  // The seed's templates have readable ids; the renderer wants a uid.
  if (!uid.starts_with("0x"))
    uid = "0x" + platform::sha256Hex(reportTemplateRenderPayloadText(reportTemplate, "id")).substr(0, 24);
  Json payload{{"documentUid", uid},
               {"documentKind", "report-template"},
               {"contentFormat", "HTML"},
               {"html", html},
               {"bodySha256", platform::sha256Hex(html)}};
  const Json anchors = blockAnchors(html);
  if (!anchors.empty()) {
    payload["editKind"] = "report-template";
    payload["anchors"] = anchors;
  }
  return payload;
}

}  // namespace tessarel::devbackend
