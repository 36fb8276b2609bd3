/*
 * Runs the export of the dialog and keeps its outcome until the dialog collects it. startExport()
 * copies the target and options into the runExport coroutine, which awaits attempt() and turns its
 * result or exception into end_. attempt() either downloads and saves a line item file or exports
 * through the integrations' controller, depending on whether the target has a line item format.
 * exporting_ spans the whole run and bars a second one.
 */
#include "shared/src/providers/integrations/export_dialog_controller.h"

#include <exception>
#include <stdexcept>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/models/export_response.h"
#include "shared/src/providers/integrations/export_flow.h"
#include "shared/src/providers/integrations/integrations_controller.h"

namespace tessarel {

namespace {

constexpr const char* kExportFailedPrefix = "Export failed: ";

}  // namespace

void ExportDialogController::choose(std::string integrationId, std::optional<std::string> instanceId) {
  integrationId_ = std::move(integrationId);
  instanceId_ = std::move(instanceId);
  // The old options belong to the previous target's panel and must not be sent to the new one. A
  // running export is unaffected, since it works on its own copies.
  options_ = Json::object();
  changed();
}

void ExportDialogController::startExport() {
  if (exporting_ || !integrationId_) return;
  // Set before the coroutine is spawned, so another call finds the flag and returns.
  exporting_ = true;
  changed();
  spawnHeld(runExport(self<ExportDialogController>(), *integrationId_, instanceId_, options_));
}

platform::Future<void> ExportDialogController::runExport(std::shared_ptr<ExportDialogController> self,
                                                         std::string integrationId,
                                                         std::optional<std::string> instanceId, Json options) {
  platform::Future<std::optional<ExportDialogEnd>> trying =
      attempt(self, std::move(integrationId), std::move(instanceId), std::move(options));
  const std::exception_ptr failure = co_await platform::failureOf(trying, platform::Cancellation::returned);
  // Cleared whatever the outcome, and before changed(), so listeners see the finished state and
  // can start again.
  self->exporting_ = false;
  if (failure && !platform::isCancellation(failure)) {
    // The kind is left at its default, failed. A cancellation matches neither branch, so end_
    // stays as it was.
    self->end_ = ExportDialogEnd{.text = kExportFailedPrefix + describeException(failure).text};
  } else if (!failure) {
    self->end_ = trying.get();
  }
  self->changed();
}

platform::Future<std::optional<ExportDialogEnd>> ExportDialogController::attempt(
    std::shared_ptr<ExportDialogController> self, std::string integrationId, std::optional<std::string> instanceId,
    Json options) {
  platform::ProviderContainer& container = self->container();
  if (const LineItemExportFormat* format = lineItemExportFormatFor(integrationId)) {
    platform::Future<std::shared_ptr<HttpClientWrapper>> clientLoad = container.future(httpClientControllerProvider);
    std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::FileSelectorClient* selector = InstalledFileSelector::get();
    // runExport catches this and shows it as a failed export.
    if (!selector) throw std::runtime_error("No file dialog is available");
    platform::Future<bool> saving =
        downloadLineItemExport(std::move(client), *selector, self->assessmentId_, integrationId, std::move(options));
    // Nothing was saved, so there is no end to report, and the dialog can be used again.
    if (!co_await saving) co_return std::nullopt;
    co_return ExportDialogEnd{.kind = ExportDialogEnd::Kind::downloaded,
                              .text = std::string(format->label) + " export completed successfully"};
  }
  const std::shared_ptr<const ExportRequest> request = exportRequestFor(integrationId, self->assessmentId_, options);
  IntegrationsController& integrations = container.notifier(integrationsControllerProvider);
  platform::Future<std::shared_ptr<const ExportResponse>> exporting =
      instanceId && !instanceId->empty() ? integrations.exportViaInstance(integrationId, *instanceId, request)
                                         : integrations.exportViaIntegration(integrationId, request);
  std::shared_ptr<const ExportResponse> response = co_await exporting;
  // An answer that says it failed is no success: the dialog stays for another try.
  if (!response->success()) co_return ExportDialogEnd{.text = kExportFailedPrefix + response->message()};
  co_return ExportDialogEnd{
      .kind = ExportDialogEnd::Kind::exported, .integrationId = std::move(integrationId), .response = response};
}

const platform::NotifierProviderFamily<ExportDialogController, std::string> exportDialogControllerProvider(
    "exportDialogControllerProvider");

}  // namespace tessarel
