#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/services/measurement/page_scale_saves.h"
#include "app/services/measurement/pdf_measurement_editor_controller.h"
#include "app/services/measurement/pdf_measurement_save_chain.h"
#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"

namespace tessarel {

// A drawing scale the measure mode settled on for a page (detected or set by the user), with the page's record once
// it is known: the viewer keeps it in its page records.
struct PdfPageScaleFound {
  int pageNumber = 0;
  std::optional<std::string> pageId;
  std::string paperFormat;
  double denominator = 0;
};

// The measure mode of one PDF file of an assessment: whether the user measures it, the editor's working copy of the
// page measured (its tool, selection, drafts and history), a scale detection that runs and its error, and the saves
// of the page's edits, each completed edit saved a second later through the application's saves. One per file id in
// the provider container (pdfMeasurementControllerProvider), so a document viewer built again (the tender's layout
// swaps it across its breakpoints) binds the same one and goes on measuring where the user was. It goes when no
// viewer binds it and nothing of it runs; an edit not saved yet is sent then and runs on. Main loop only.
class PdfMeasurementController final : public platform::ControllerNotifier {
 public:
  explicit PdfMeasurementController(std::string fileId);

  // The assessment of the file, for the page lookups, the scale detection and the saves: the first call sets it.
  void open(std::string assessmentId);
  // The unit system labels are written in, which each save records.
  void setUnitSystem(std::optional<std::string> unitSystem) { unitSystem_ = std::move(unitSystem); }

  [[nodiscard]] const std::string& fileId() const { return fileId_; }
  [[nodiscard]] PdfMeasurementEditorController& editor() { return editor_; }
  [[nodiscard]] const PdfMeasurementEditorController& editor() const { return editor_; }
  [[nodiscard]] bool measureMode() const { return measureMode_; }
  [[nodiscard]] bool isDetectingScale() const { return isDetectingScale_; }
  [[nodiscard]] const std::optional<std::string>& scaleError() const { return scaleError_; }
  // The editor's page has a positive scale and a paper format: the tools work then, unless a detection runs.
  [[nodiscard]] bool hasUsableScale() const;
  [[nodiscard]] bool editorIsOn(int pageNumber) const { return editor_.pageNumber() == pageNumber; }

  // Measuring starts: the viewer loads the page into the editor next (sessionStarted once it did).
  void enterMeasureMode();
  // The editor holds a page: no detection runs and no scale error shows.
  void sessionStarted();
  // Saves what waits, then empties the editor and ends the mode.
  [[nodiscard]] platform::Future<void> exitMeasureMode();
  // What waits is saved at once; completes when every save asked for so far has ended. Never fails.
  [[nodiscard]] platform::Future<void> flushEditSave();

  // Has the backend read the scale off the editor's page `pageNumber`: on success the editor takes it (and the
  // page's record), "Could not detect scale" otherwise. Dropped once the editor holds another page, or with the
  // controller.
  void detectScale(int pageNumber);
  // The scale dialog's answer for the editor's page `pageNumber`: the editor takes it, the application's saves PUT it
  // to the page and the page's measurements are saved again at it.
  void awaitScale(platform::Future<std::optional<ScaleChoice>> answer, int pageNumber);
  // The rename dialog's answer for the annotation selected at `index` on page `pageNumber` (a blank one takes the
  // name away); dropped when the selection moved meanwhile.
  void awaitRename(platform::Future<std::optional<std::string>> answer, int pageNumber, std::size_t index);

  // Changes only: each save that reached the backend, after the editor took the backend's ids.
  [[nodiscard]] platform::Subscription listenSaved(std::function<void(const PdfMeasurementSaveOutcome&)> saved);
  // Changes only: each scale settled on for a page.
  [[nodiscard]] platform::Subscription listenScale(std::function<void(const PdfPageScaleFound&)> found);

 private:
  void scheduleEditSave();
  [[nodiscard]] std::optional<PdfMeasurementSaveRequest> captureEditSave() const;
  [[nodiscard]] PdfMeasurementSaveChain& saveChain();
  void saveScale(int pageNumber, const std::string& paperFormat, double denominator);
  [[nodiscard]] static platform::Future<void> runExit(platform::CancellationToken token,
                                                      PdfMeasurementController* self);
  [[nodiscard]] static platform::Future<void> runDetection(platform::CancellationToken token,
                                                           PdfMeasurementController* self, int pageNumber);
  [[nodiscard]] static platform::Future<void> applyScale(platform::CancellationToken token,
                                                         PdfMeasurementController* self,
                                                         platform::Future<std::optional<ScaleChoice>> answer,
                                                         int pageNumber);
  [[nodiscard]] static platform::Future<void> applyRename(platform::CancellationToken token,
                                                          PdfMeasurementController* self,
                                                          platform::Future<std::optional<std::string>> answer,
                                                          int pageNumber, std::size_t index);
  // Looks the editor's page record up when the editor has none yet.
  [[nodiscard]] static platform::Future<void> refreshEditorPageId(platform::CancellationToken token,
                                                                  PdfMeasurementController* self, int pageNumber);
  void found(int pageNumber, std::string paperFormat, double denominator);

  std::string fileId_;
  std::string assessmentId_;
  std::optional<std::string> unitSystem_;
  bool measureMode_ = false;
  bool isDetectingScale_ = false;
  std::optional<std::string> scaleError_;
  PdfMeasurementEditorController editor_;
  std::unique_ptr<PdfMeasurementSaveChain> saveChain_;
  platform::Subscription adoptingIds_;
  std::shared_ptr<platform::StreamController<PdfPageScaleFound>> scales_ =
      std::make_shared<platform::StreamController<PdfPageScaleFound>>(platform::StreamKind::broadcast);
};

// "pdfMeasurementControllerProvider(<file id>)".
extern const platform::NotifierProviderFamily<PdfMeasurementController, std::string> pdfMeasurementControllerProvider;

}  // namespace tessarel
