#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/services/measurement/pdf_measurement_editor_controller.h"
#include "app/services/providers/measurement_requests.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/async/save_queue.h"
#include "platform/async/stream.h"
#include "shared/src/models/geometry_2d.h"

namespace tessarel {

class Annotation;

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

// What a save that reached the backend tells whoever listens (the document viewer).
struct PdfMeasurementSaveOutcome {
  PdfMeasurementSaveRequest request;
  // The backend's ids for annotations saved with local ids, old id to new.
  std::map<std::string, std::string> adoptedIds;
  // The page's drawing result as saved (or deleted: no result id); the page id is none when the page has no record.
  std::optional<std::string> pageId;
  std::optional<std::string> resultId;
  // The agent result copied into the page was deleted after the save stored the copies.
  bool agentResultAbsorbed = false;
};

// Writes the measurements drawn on a PDF page back as the page's "drawing_tool" result, one second after the last
// edit of the page and one save of a page after another. A save creates the page record and the result when there is
// none, else looks the result up and updates it (creates it anew when it is gone), and deletes it once the page is
// emptied. A failure is logged; the page's next edit saves again.
//
// The saves go through a SaveQueue of the application's SaveScope: one asked for before the viewer closed, or before
// the application quits, still reaches the backend, and tells nobody once its listener went. They hold the request
// and the provider container, never the viewer. Main loop only.
class PdfMeasurementSaveChain {
 public:
  // A page: its file and number.
  using PageKey = std::pair<std::string, int>;

  static constexpr platform::Clock::Duration kDelay{1000};

  // `container` gives the signed-in client and outlives the saves.
  explicit PdfMeasurementSaveChain(platform::ProviderContainer* container);
  // What waits is sent at once (flush()) and runs on.
  ~PdfMeasurementSaveChain();
  PdfMeasurementSaveChain(const PdfMeasurementSaveChain&) = delete;
  PdfMeasurementSaveChain& operator=(const PdfMeasurementSaveChain&) = delete;

  // What the editor holds now; saved one second after the page's last schedule. A request without a session or a file
  // is dropped.
  void schedule(PdfMeasurementSaveRequest request);
  [[nodiscard]] bool isPending() const { return queue_->busy(); }
  // What waits is sent at once; completes when every save asked for so far has ended. Never fails.
  [[nodiscard]] platform::Future<void> flush();
  // Saves `request` at once, behind a save of its page that runs; none saves nothing. Completes when it has ended;
  // never fails.
  [[nodiscard]] platform::Future<void> persist(std::optional<PdfMeasurementSaveRequest> request);
  // Changes only; the outcome of each save that reached the backend.
  [[nodiscard]] platform::Subscription listen(std::function<void(const PdfMeasurementSaveOutcome&)> saved) const;

  // The JSON text that matches a saved annotation to the one it was drawn as: kind, label and normalised points.
  [[nodiscard]] static std::string annotationSignature(const Annotation& annotation);
  // Gives the annotations of `saved` with local ids, by signature in list order, the "0x" ids that the backend's
  // `returned` list holds and `saved` does not; changes the objects in place. Old id to new.
  [[nodiscard]] static std::map<std::string, std::string> adoptServerAnnotationIds(
      const PdfMeasurementEditorController::AnnotationList& saved,
      const PdfMeasurementEditorController::AnnotationList& returned);

 private:
  using Outcomes = platform::StreamController<PdfMeasurementSaveOutcome>;
  using Queue = platform::SaveQueue<PageKey, PdfMeasurementSaveRequest>;

  [[nodiscard]] static platform::Future<void> run(platform::ProviderContainer* container,
                                                  std::shared_ptr<Outcomes> outcomes,
                                                  PdfMeasurementSaveRequest request);

  std::shared_ptr<Outcomes> outcomes_;
  std::shared_ptr<Queue> queue_;
};

}  // namespace tessarel
