#pragma once

#include "platform/json/json_reader.h"

namespace tessarel::devbackend {

// The render payload of a stored report template, as the backend builds it: its "uid" (else a uid made from its id)
// as "documentUid", the HTML of "body" with one anchor per top-level block when there is any, so that its blocks can
// be edited, and the body's SHA-256. A template without a body gives the empty payload.
[[nodiscard]] Json reportTemplateRenderPayload(const Json& reportTemplate);

}  // namespace tessarel::devbackend
