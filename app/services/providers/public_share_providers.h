#pragma once

#include <string>

#include "app/services/api/public_record.h"
#include "platform/async/future.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/html_render_payload.h"

namespace tessarel {

// What the pages behind public links show, keyed by the whole share reference. They ask without a bearer token, so a
// visitor who is not signed in gets the same page as a signed-in user.
[[nodiscard]] platform::Future<ReportRenderPayload> loadPublicReportPayload(std::string ref);
[[nodiscard]] platform::Future<PublicRecord> loadPublicRecord(std::string ref);

// Disposed when no page watches them, so every opening loads afresh. A failure is not retried by itself: the
// recording page's "Retry" invalidates the member.
extern const platform::FutureProviderFamily<ReportRenderPayload, std::string> publicReportPayloadProvider;

extern const platform::FutureProviderFamily<PublicRecord, std::string> publicRecordProvider;

}  // namespace tessarel
