#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"

namespace tessarel {

class ExportResponse;

// How an export of the dialog ended, for the dialog bound when it ends.
struct ExportDialogEnd {
  enum class Kind { exported, downloaded, failed };
  Kind kind = Kind::failed;
  // exported: the integration and its answer, which the success dialog shows once the export dialog has closed.
  std::string integrationId;
  std::shared_ptr<const ExportResponse> response;
  // downloaded: the success toast ("CSV Export export completed successfully"); failed: the error toast ("Export
  // failed: " and the error, or the refusal that the answer gave).
  std::string text;
};

// The export dialog's work, which outlives its widgets: the target picked, the options its panel reported last, the
// export that runs and how it ended. An export runs once however often "Export" is pressed; an integration's goes
// through the integrations' controller, a file export is downloaded on the signed-in user's client and offered in the
// save dialog. Its end waits in takeEnd() for the dialog bound then; a save dialog the user cancelled ends nothing.
// Keyed by the assessment id; disposed once no dialog binds it and no export of it runs. Main loop only.
class ExportDialogController final : public platform::ControllerNotifier {
 public:
  explicit ExportDialogController(std::string assessmentId) : assessmentId_(std::move(assessmentId)) {}

  [[nodiscard]] const std::optional<std::string>& integrationId() const { return integrationId_; }
  [[nodiscard]] const std::optional<std::string>& instanceId() const { return instanceId_; }
  [[nodiscard]] const Json& options() const { return options_; }
  [[nodiscard]] bool exporting() const { return exporting_; }

  // A target picked (an instance id for an integration's account): its options are none until its panel reports.
  void choose(std::string integrationId, std::optional<std::string> instanceId);
  // Each report replaces the options, so a site and job that the Fergus panel dropped are not sent. The panel shows
  // them itself, so nothing is notified.
  void setOptions(Json options) { options_ = std::move(options); }
  // Exports to the picked target with the options held now; nothing while one runs or before a target is picked.
  void startExport();
  [[nodiscard]] std::optional<ExportDialogEnd> takeEnd() { return std::exchange(end_, std::nullopt); }

 private:
  [[nodiscard]] static platform::Future<void> runExport(std::shared_ptr<ExportDialogController> self,
                                                        std::string integrationId,
                                                        std::optional<std::string> instanceId, Json options);
  // The end of an export that did not fail: none when the file was not saved.
  [[nodiscard]] static platform::Future<std::optional<ExportDialogEnd>> attempt(
      std::shared_ptr<ExportDialogController> self, std::string integrationId, std::optional<std::string> instanceId,
      Json options);

  std::string assessmentId_;
  std::optional<std::string> integrationId_;
  std::optional<std::string> instanceId_;
  Json options_ = Json::object();
  bool exporting_ = false;
  std::optional<ExportDialogEnd> end_;
};

extern const platform::NotifierProviderFamily<ExportDialogController, std::string> exportDialogControllerProvider;

}  // namespace tessarel
