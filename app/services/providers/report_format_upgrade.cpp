/*
 * Runs one report conversion on the server and keeps the shared provider state in step with it.
 * The public function hands the report's id to runUpgrade, which sets the report's document task,
 * awaits the conversion and clears the task before it looks at the outcome. The request itself is
 * made in convert, which lets its errors through; runUpgrade turns them into a log line and none.
 */
#include "app/services/providers/report_format_upgrade.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "app/services/api/reports_api.h"
#include "app/services/providers/report_document_task_provider.h"
#include "app/services/providers/reports_version_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/report.h"

namespace tessarel {
namespace {

platform::Future<Report> convert(platform::ProviderContainer* container, std::string reportId) {
  auto clientLoad = container->future(httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<Report> converting = ReportsApi(std::move(client)).convertToNewFormat(std::move(reportId));
  co_return co_await converting;
}

platform::Future<std::optional<Report>> runUpgrade(platform::ProviderContainer* container, std::string reportId) {
  container->notifier(reportDocumentTaskProvider(reportId)).set(ReportDocumentTask{kReportConversionTaskLabel});
  // The lambda captures nothing and takes its values as parameters: those are copied into the
  // coroutine's frame, while captures would die with the temporary lambda at the end of this
  // statement.
  platform::Future<Report> upgrading = [](platform::ProviderContainer* container,
                                          std::string reportId) -> platform::Future<Report> {
    platform::Future<Report> converting = convert(container, reportId);
    Report converted = co_await converting;
    // Reached only when the await above did not throw, so a failed conversion leaves the version
    // unchanged.
    container->notifier(reportsVersionProvider).update([](int& version) { ++version; });
    co_return converted;
  }(container, reportId);
  // Takes the failure as a value instead of a throw, so the one line below clears the task after
  // success, failure and cancellation alike.
  const std::exception_ptr failure = co_await platform::failureOf(upgrading, platform::Cancellation::returned);
  container->notifier(reportDocumentTaskProvider(reportId)).set(std::nullopt);
  if (!failure) co_return upgrading.get();
  if (platform::isCancellation(failure)) std::rethrow_exception(failure);
  // No stack travels with a C++ exception: the line after the message names what was thrown instead.
  const ExceptionText described = describeException(failure);
  logError(kReportConversionFailedLog + reportId + ": " + described.text + "\n" + described.typeName);
  co_return std::nullopt;
}

}  // namespace

platform::Future<std::optional<Report>> upgradeReportFormat(platform::ProviderContainer& container, Report report) {
  return runUpgrade(&container, report.id.value_or(""));
}

}  // namespace tessarel
