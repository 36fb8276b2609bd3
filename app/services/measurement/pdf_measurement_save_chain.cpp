/*
 * Queues save requests under their file and page number, and lets one coroutine turn each into
 * backend calls. The coroutine builds the JSON first, then picks between update, delete and create
 * from the result id in the shared session. It then matches the returned annotations to the local
 * ones by signature, so that backend ids replace local ids. Last it writes the page and result ids
 * back to the session and hands an outcome to the broadcast stream. The queue's callback holds the
 * stream and the container but not the chain object.
 */
#include "app/services/measurement/pdf_measurement_save_chain.h"

#include <cmath>
#include <deque>
#include <set>
#include <utility>

#include "app/services/measurement/measurement_result_body.h"
#include "platform/async/cancellation.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/annotation.h"
#include "shared/src/models/freeform_annotation.h"
#include "shared/src/models/image_measurement_result.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/oval_annotation.h"
#include "shared/src/models/pdf_page.h"
#include "shared/src/models/rectangle_annotation.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

namespace {

// A prefix test only: an annotation without an id counts as local, as does one whose id starts
// with anything but "0x".
bool isBackendId(const std::optional<std::string>& id) { return id && id->starts_with("0x"); }

// Negative zero prints as "-0.0": equal coordinates must give equal texts.
Json pointJson(double x, double y) { return Json::array({x + 0.0, y + 0.0}); }

// Row by row: for left 0.1, top 0.2, right 0.5, bottom 0.6 the points are (0.1, 0.2), (0.5, 0.2),
// (0.1, 0.6), (0.5, 0.6). The order is part of the signature text, so rectangles and ovals must
// both keep to it on the saved and the returned side.
void addCorners(Json& points, const Rect2D& rect) {
  points.push_back(pointJson(rect.left, rect.top));
  points.push_back(pointJson(rect.right, rect.top));
  points.push_back(pointJson(rect.left, rect.bottom));
  points.push_back(pointJson(rect.right, rect.bottom));
}

std::string nowIso() {
  return DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true).toIso8601Utc();
}

}  // namespace

PdfMeasurementSaveChain::PdfMeasurementSaveChain(platform::ProviderContainer* container)
    : outcomes_(std::make_shared<Outcomes>(platform::StreamKind::broadcast)) {
  // The callback copies the shared pointer to the stream instead of capturing `this`: a save sent
  // by the destructor can still be running when the chain's members are gone.
  queue_ = Queue::create(
      [container, outcomes = outcomes_](PageKey, PdfMeasurementSaveRequest request) {
        return run(container, outcomes, std::move(request));
      },
      {.name = "PDF measurements",
       .describe =
           [](const PageKey& page) { return "of file " + page.first + ", page " + std::to_string(page.second); },
       .debounce = kDelay});
}

PdfMeasurementSaveChain::~PdfMeasurementSaveChain() { (void)queue_->flush(); }

void PdfMeasurementSaveChain::schedule(PdfMeasurementSaveRequest request) {
  // This check keeps run() simple: it dereferences the session without testing it, so no request
  // may enter the queue without one.
  if (!request.session || request.fileId.empty()) return;
  // The key is copied out before the request is moved; built inside the call, it could read a file
  // id that has already been moved away.
  const PageKey page{request.fileId, request.pageNumber};
  queue_->put(page, std::move(request));
}

platform::Future<void> PdfMeasurementSaveChain::flush() { return queue_->flush(); }

platform::Future<void> PdfMeasurementSaveChain::persist(std::optional<PdfMeasurementSaveRequest> request) {
  // The session test comes after the one for an empty optional, and a request that cannot be saved
  // gives a completed future, so a caller can wait on the result either way.
  if (!request || !request->session || request->fileId.empty()) return platform::Future<void>::ready();
  const PageKey page{request->fileId, request->pageNumber};
  queue_->put(page, std::move(*request));
  // Only this page's save is hurried; requests waiting for other pages keep their delay.
  return queue_->flush(page);
}

platform::Subscription PdfMeasurementSaveChain::listen(
    std::function<void(const PdfMeasurementSaveOutcome&)> saved) const {
  return outcomes_->stream().listen(std::move(saved));
}

// A static coroutine that takes everything by value: the parameters live in its frame, so they
// survive each co_await whatever becomes of the chain. It throws its failure on to the queue once
// it has been logged.
platform::Future<void> PdfMeasurementSaveChain::run(platform::ProviderContainer* container,
                                                    std::shared_ptr<Outcomes> outcomes,
                                                    PdfMeasurementSaveRequest request) {
  const int n = request.pageNumber;
  const std::string page = std::to_string(n);
  // The reference is valid while the request, or later the outcome it is moved into, holds the
  // session; the last writes through it therefore stand before that move.
  PdfMeasurementSession& session = *request.session;
  // Kept until a save has stored the copies: a failed save must not leave the agent result to be copied again.
  const std::optional<std::string> absorbed = session.absorbedAgentResultId;
  // One time for the whole save, so the annotations and the measurements carry the same stamp.
  const std::string timestamp = nowIso();
  const Json annotations = buildAnnotationsInput(request.annotations, timestamp);
  Json measurements = Json::array();
  // Without a positive page size no measurement is computed and the array stays empty. An update
  // then sends the empty array, while a create leaves the key out.
  if (request.pageSize.width > 0 && request.pageSize.height > 0) {
    std::optional<std::string_view> unitSystem;
    if (request.unitSystem) unitSystem = *request.unitSystem;
    std::optional<std::string_view> paperFormat;
    if (request.paperFormat) paperFormat = *request.paperFormat;
    measurements =
        buildMeasurementsInput(request.annotations, customNamesFromLabels(request.annotations), request.pageSize,
                               timestamp, paperFormat, request.scaleDenominator, unitSystem);
  }
  // The denominator is rounded to a whole number, so 49.6 gives "1:50". Without a scale none of
  // the three keys is sent.
  const auto addScaleKeys = [&](Json& body) {
    if (!request.scaleDenominator) return;
    body["scaleReferenceDetected"] = true;
    body["scaleReferenceValue"] = "1:" + std::to_string(std::llround(*request.scaleDenominator));
    body["scaleReferenceType"] = "drawing_scale";
  };
  // Working copies of the ids. The session gets the result id only at the end, so a save that
  // throws on the way leaves the earlier one there for the next save to look up.
  std::optional<std::string> p = session.pdfPageId;
  std::optional<std::string> r = session.resultId;
  PdfMeasurementSaveOutcome outcome;
  std::exception_ptr failure;
  try {
    std::optional<ImageMeasurementResult> saved;
    bool create = false;
    if (!r) {
      // Nothing is stored and nothing is to be stored: the save ends without a backend call, and
      // listeners get no outcome.
      if (annotations.empty()) co_return;
      create = true;
    } else {
      platform::Future<std::optional<ImageMeasurementResult>> lookup = measurement_requests::findResult(container, *r);
      const std::optional<ImageMeasurementResult> found = co_await lookup;
      // An emptied page leaves `saved` empty, which skips the id adoption and the agent result
      // below. The result id is dropped even when the lookup found nothing, so the next annotation
      // drawn leads to a create.
      if (annotations.empty()) {
        if (found) {
          platform::Future<void> deleting = measurement_requests::deleteResult(container, found->id.value_or(*r));
          co_await deleting;
          logInfo("PDF measurements deleted: id=" + *r + ", page=" + page);
        }
        r.reset();
      } else if (!found) {
        // The result has gone from the backend. Its id is dropped and the create branch below
        // stores the whole list under a new one, on the same page record if the session knows it.
        r.reset();
        create = true;
      } else {
        Json body = Json::object();
        // Copied, not moved: the log line after the request still reads both sizes.
        body["annotations"] = annotations;
        body["measurements"] = measurements;
        addScaleKeys(body);
        platform::Future<ImageMeasurementResult> updating =
            measurement_requests::updateResult(container, found->id.value_or(*r), std::move(body));
        saved = co_await updating;
        logInfo("PDF measurements updated: id=" + *r + ", page=" + page + ", annotations=" +
                std::to_string(annotations.size()) + ", measurements=" + std::to_string(measurements.size()));
      }
    }
    if (create) {
      if (!p) {
        Json pageBody = {{"pageNumber", n}, {"assessmentFile", {{"id", request.fileId}}},
                         {"pageWidth", 0},  {"pageHeight", 0},
                         {"dpi", 150},      {"status", "NOT_STARTED"}};
        platform::Future<PDFPage> creating = measurement_requests::createPage(container, std::move(pageBody));
        const PDFPage created = co_await creating;
        p = created.id;
        // The next save follows the page up when creating the result fails.
        session.pdfPageId = p;
      }
      Json body = Json::object();
      body["method"] = "manual_drawing";
      body["source"] = "drawing_tool";
      body["annotations"] = annotations;
      if (!measurements.empty()) body["measurements"] = measurements;
      addScaleKeys(body);
      body["pdfPage"] = {{"id", p.value_or("")}};
      body["pdfPageId"] = p.value_or("");
      platform::Future<ImageMeasurementResult> creating =
          measurement_requests::createResult(container, std::move(body));
      saved = co_await creating;
      r = saved->id;
      logInfo("PDF measurements saved: id=" + r.value_or("") + ", page=" + page + ", annotations=" +
              std::to_string(annotations.size()) + ", measurements=" + std::to_string(measurements.size()));
    }
    // Set only by an update or a create. The adoption changes the ids of the request's own
    // annotation objects, which the editor may share; the map in the outcome serves holders of
    // other objects under the old ids.
    if (saved) {
      const std::map<std::string, std::string> pairs =
          adoptServerAnnotationIds(request.annotations, saved->annotations);
      if (!pairs.empty()) {
        outcome.adoptedIds = pairs;
        logMessage("Adopted " + std::to_string(pairs.size()) + " server annotation uid(s) after save",
                   Severity::verbose);
      }
    }
    // A failure here is only logged, since the drawing itself is already stored. The session then
    // keeps the agent result's id, and the next save that stores something tries the deletion
    // again. A cancellation still ends the whole save.
    if (saved && absorbed) {
      try {
        platform::Future<void> deleting = measurement_requests::deleteResult(container, *absorbed);
        co_await deleting;
        logInfo("Deleted absorbed agent result " + *absorbed + " after migration to drawing_tool");
        // The session is shared and may have changed during the wait, so only the id that was
        // really deleted is cleared.
        if (session.absorbedAgentResultId == absorbed) session.absorbedAgentResultId.reset();
        outcome.agentResultAbsorbed = true;
      } catch (...) {
        if (platform::isCancellation(std::current_exception())) throw;
        logError("Failed to delete absorbed agent result " + *absorbed + ": " +
                 describeException(std::current_exception()).text);
      }
    }
    session.pdfPageId = p;
    session.resultId = r;
    outcome.pageId = p;
    outcome.resultId = r;
    // Moved last, since the adoption above still needed the request's annotations.
    outcome.request = std::move(request);
    outcomes->add(std::move(outcome));
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return;
  // A cancellation is passed on like any other failure, but without an error in the log.
  if (!platform::isCancellation(failure)) {
    logError("Error persisting PDF measurements: " + describeException(failure).text);
  }
  // The queue keeps the page's request until its next edit.
  std::rethrow_exception(failure);
}

// Both sides of a match must go through this function, as the texts are compared whole. A missing
// label is null and so differs from an empty one. A kind that is none of the four gets no points
// and is told apart by type and label alone.
std::string PdfMeasurementSaveChain::annotationSignature(const Annotation& annotation) {
  Json points = Json::array();
  if (const auto* freeform = dynamic_cast<const FreeformAnnotation*>(&annotation)) {
    for (const Point2D& point : freeform->points) points.push_back(pointJson(point.x, point.y));
  } else if (const auto* oval = dynamic_cast<const OvalAnnotation*>(&annotation)) {
    const Rect2D& rect = oval->boundingRect;
    addCorners(points, rect);
    points.push_back(pointJson((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
  } else if (const auto* rectangle = dynamic_cast<const RectangleAnnotation*>(&annotation)) {
    addCorners(points, rectangle->rectangle);
  } else if (const auto* line = dynamic_cast<const LinearAnnotation*>(&annotation)) {
    points.push_back(pointJson(line->startPoint.x, line->startPoint.y));
    points.push_back(pointJson(line->endPoint.x, line->endPoint.y));
  }
  Json signature = Json::object();
  signature["type"] = annotation.type.toString();
  signature["label"] = annotation.label ? Json(*annotation.label) : Json(nullptr);
  signature["points"] = std::move(points);
  return signature.dump();
}

std::map<std::string, std::string> PdfMeasurementSaveChain::adoptServerAnnotationIds(
    const PdfMeasurementEditorController::AnnotationList& saved,
    const PdfMeasurementEditorController::AnnotationList& returned) {
  // Ids that the saved list already carries: returned annotations under them are settled and must
  // not use up a local one.
  std::set<std::string> known;
  // Equal drawings share a signature, so each signature has a queue. Two identical lines A and B,
  // returned as 0x1 and 0x2 in that order, become A with 0x1 and B with 0x2.
  std::map<std::string, std::deque<std::shared_ptr<Annotation>>> queues;
  for (const auto& annotation : saved) {
    if (!annotation) continue;
    if (isBackendId(annotation->id)) {
      known.insert(*annotation->id);
    } else {
      queues[annotationSignature(*annotation)].push_back(annotation);
    }
  }
  std::map<std::string, std::string> pairs;
  if (queues.empty()) return pairs;
  for (const auto& annotation : returned) {
    if (!annotation || !isBackendId(annotation->id) || known.contains(*annotation->id)) continue;
    const auto queue = queues.find(annotationSignature(*annotation));
    // The backend returned more annotations of this signature than there were local ones; the
    // surplus is passed over.
    if (queue == queues.end() || queue->second.empty()) continue;
    const std::shared_ptr<Annotation> local = queue->second.front();
    queue->second.pop_front();
    // The pair must be recorded before the next statement overwrites the old id.
    pairs[local->id.value_or("")] = *annotation->id;
    local->id = annotation->id;
  }
  return pairs;
}

}  // namespace tessarel
