/*
 * Binds each share-reference key to one static API call through a loader. No entry watches another
 * provider here, so disposal or an invalidation is what makes it load again.
 */
#include "app/services/providers/public_share_providers.h"

#include <utility>

#include "app/services/api/public_records_api.h"
#include "app/services/api/reports_api.h"

namespace tessarel {

platform::Future<ReportRenderPayload> loadPublicReportPayload(std::string ref) {
  return ReportsApi::getPublicRenderPayload(std::move(ref));
}

platform::Future<PublicRecord> loadPublicRecord(std::string ref) { return PublicRecordsApi::getRecord(std::move(ref)); }

// The loader takes its reference by value, so the key is copied into the call instead of being
// borrowed from the factory's argument.
const platform::FutureProviderFamily<ReportRenderPayload, std::string> publicReportPayloadProvider =
    platform::FutureProviderFamily<ReportRenderPayload, std::string>(
        "publicReportPayloadProvider",
        [](platform::Ref&, const std::string& ref) { return loadPublicReportPayload(ref); })
        .noRetry();

const platform::FutureProviderFamily<PublicRecord, std::string> publicRecordProvider =
    platform::FutureProviderFamily<PublicRecord, std::string>("publicRecordProvider", [](platform::Ref&,
                                                                                         const std::string& ref) {
      return loadPublicRecord(ref);
    }).noRetry();

}  // namespace tessarel
