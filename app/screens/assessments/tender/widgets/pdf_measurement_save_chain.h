#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/tender/widgets/pdf_measurement_editor_controller.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "shared/src/models/geometry_2d.h"

namespace tessarel {

class Annotation;
class HttpClientWrapper;

// One save of a page's drawn measurements, with what the editor held when it was asked for.
struct PdfMeasurementSaveRequest {
  // The editor's record of the page: its backend ids are read when the save starts and the created ones written
  // back.
  std::shared_ptr<PdfMeasurementSession> session;
  int pageNumber = 0;
  std::string fileId;
  PdfMeasurementEditorController::AnnotationList annotations;
  std::optional<double> scaleDenominator;
  std::optional<std::string> paperFormat;
  Size2D pageSize;
  std::optional<std::string> unitSystem;
};

// What a save tells the document viewer, only while the viewer's token is not cancelled.
struct PdfMeasurementSaveHooks {
  platform::CancellationToken viewer;
  // The backend's ids for annotations saved with local ids, old id to new.
  std::function<void(const std::map<std::string, std::string>&)> adoptIds;
  // The page's drawing result as saved (or deleted: no result id); the page id is none when the page has no record.
  std::function<void(const PdfMeasurementSaveRequest&, std::optional<std::string> pageId,
                     std::optional<std::string> resultId)>
      saved;
  // The agent result copied into the page was deleted after the save stored the copies.
  std::function<void(const std::string& fileId, int pageNumber)> agentResultAbsorbed;
};

// Writes the measurements drawn on a PDF page back as the page's "drawing_tool" result, one second after the last
// edit and strictly one save after another. A save creates the page record and the result when there is none, else
// looks the result up and updates it (creates it anew when it is gone), and deletes it once the page is emptied.
//
// Held by shared pointer: a save under way keeps the chain, so a save asked for before the viewer closes still
// reaches the backend. Main loop only.
class PdfMeasurementSaveChain : public std::enable_shared_from_this<PdfMeasurementSaveChain> {
 public:
  using ClientSource = std::function<platform::Future<std::shared_ptr<HttpClientWrapper>>()>;
  // What the viewer's editor holds now, or none when no page is being edited.
  using Capture = std::function<std::optional<PdfMeasurementSaveRequest>()>;

  static constexpr platform::Clock::Duration kDelay{1000};

  PdfMeasurementSaveChain(ClientSource httpClient, PdfMeasurementSaveHooks hooks);

  // (Re)starts the one-second timer; when it fires, `capture` is read and saved.
  void schedule(Capture capture);
  [[nodiscard]] bool isPending() const { return pendingCapture_ != nullptr; }
  // A pending timer becomes a save at once; completes when every save asked for so far has ended.
  [[nodiscard]] platform::Future<void> flush();
  // Appends one save to the chain; none saves nothing. Completes when it has ended; never fails.
  [[nodiscard]] platform::Future<void> persist(std::optional<PdfMeasurementSaveRequest> request);

  // The JSON text that matches a saved annotation to the one it was drawn as: kind, label and normalised points.
  [[nodiscard]] static std::string annotationSignature(const Annotation& annotation);
  // Gives the annotations of `saved` with local ids, by signature in list order, the "0x" ids that the backend's
  // `returned` list holds and `saved` does not; changes the objects in place. Old id to new.
  [[nodiscard]] static std::map<std::string, std::string> adoptServerAnnotationIds(
      const PdfMeasurementEditorController::AnnotationList& saved,
      const PdfMeasurementEditorController::AnnotationList& returned);

 private:
  [[nodiscard]] static platform::Future<void> run(std::shared_ptr<PdfMeasurementSaveChain> self,
                                                  platform::Future<void> previous,
                                                  platform::Future<std::shared_ptr<HttpClientWrapper>> connecting,
                                                  PdfMeasurementSaveRequest request);
  void fire();

  ClientSource httpClient_;
  PdfMeasurementSaveHooks hooks_;
  Capture pendingCapture_;
  platform::Timer timer_;
  platform::Future<void> chain_ = platform::Future<void>::ready();
};

}  // namespace tessarel
