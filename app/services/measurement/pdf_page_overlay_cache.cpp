/*
 * Holds the measurement overlays of one file's pages, fetched on demand and kept by page number. A
 * load first looks for a kept overlay, then for a running load to join, and only then asks the
 * backend: a page summary, and the full page when the summary reports measurements. Changing the
 * file or refreshing empties the cache and makes running loads stale, so they end without storing.
 * Changes to the entries are reported through the callback.
 */
#include "app/services/measurement/pdf_page_overlay_cache.h"

#include <algorithm>
#include <utility>

#include "app/services/measurement/measurement_result_body.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/annotation.h"
#include "shared/src/models/image_measurement_result.h"
#include "shared/src/models/pdf_page.h"

namespace tessarel {

namespace {

constexpr const char* kDrawingSource = "drawing_tool";
constexpr const char* kAgentSource = "ai_agent";

// Defined by exclusion: a result from any other source counts, also one from a source this code
// does not know.
bool isIndexResult(const ImageMeasurementResult& result) {
  return result.source != kDrawingSource && result.source != kAgentSource;
}

}  // namespace

PdfPageOverlayCache::PdfPageOverlayCache(platform::ProviderContainer* container, std::function<void()> onChanged)
    : container_(container), onChanged_(std::move(onChanged)) {}

// The running loads and their completion callbacks hold a plain pointer to the cache; the
// cancelled token is what tells them not to use it any more.
PdfPageOverlayCache::~PdfPageOverlayCache() { scope_.cancel(); }

void PdfPageOverlayCache::setFile(std::string assessmentId, std::string fileId) {
  // Taken over even when the file is the same; the overlays already kept then stay, and only later
  // loads use the new value.
  assessmentId_ = std::move(assessmentId);
  if (fileId == fileId_) return;
  fileId_ = std::move(fileId);
  // The old file's loads are stale by their file id; their entries must not keep the new file's pages waiting.
  loads_.clear();
  clear();
}

// Null has two meanings here: the page has not been loaded, or it was loaded and has no record.
// load() tells them apart by asking whether an entry exists.
std::shared_ptr<const PdfPageOverlayData> PdfPageOverlayCache::find(int pageNumber) const {
  const auto found = entries_.find(pageNumber);
  return found == entries_.end() ? nullptr : found->second;
}

void PdfPageOverlayCache::set(int pageNumber, std::shared_ptr<const PdfPageOverlayData> overlay) {
  entries_[pageNumber] = std::move(overlay);
  if (onChanged_) onChanged_();
}

// An empty cache reports nothing, so clearing it twice calls the callback once.
void PdfPageOverlayCache::clear() {
  if (entries_.empty()) return;
  entries_.clear();
  if (onChanged_) onChanged_();
}

platform::Future<void> PdfPageOverlayCache::load(int pageNumber) {
  if (entries_.contains(pageNumber)) return platform::Future<void>::ready();
  if (const auto found = loads_.find(pageNumber); found != loads_.end()) return found->second.future;
  platform::Future<void> loading = doLoad(scope_.token(), this, pageNumber);
  // A load that ended without waiting needs no entry in `loads_`; there is nothing left to join.
  if (loading.isReady()) return loading;
  // Tells loads of the same page apart. If load 1 of page 3 runs, a refresh drops it and load 2
  // takes its place, the end of load 1 finds serial 2 and leaves the entry alone.
  const std::uint64_t serial = ++loadSerial_;
  loads_[pageNumber] = Load{serial, loading};
  // The entry goes with the load, unless a refresh or another load has taken its place meanwhile.
  loading.onComplete([token = scope_.token(), this, pageNumber, serial](const platform::Future<void>&) {
    // Must stay the first statement: after the cache is destroyed, touching `loads_` would read
    // freed memory.
    if (token.isCancelled()) return;
    const auto found = loads_.find(pageNumber);
    if (found != loads_.end() && found->second.serial == serial) loads_.erase(found);
  });
  return loading;
}

// Static, with the token beside the pointer, because the cache may be destroyed during a wait.
// After each co_await the staleness test must come before any use of `self`.
platform::Future<void> PdfPageOverlayCache::doLoad(platform::CancellationToken token, PdfPageOverlayCache* self,
                                                   int pageNumber) {
  const std::string fileId = self->fileId_;
  const std::string assessmentId = self->assessmentId_;
  const int generation = self->generation_;
  const auto isStale = [&] {
    // The order matters: the token is asked first, and the short circuit keeps `self` from being
    // read once the cache is gone.
    return token.isCancelled() || self->fileId_ != fileId || self->generation_ != generation;
  };
  std::exception_ptr failure;
  try {
    platform::Future<std::optional<PdfPageSummary>> lookup =
        measurement_requests::lookUpPage(self->container_, assessmentId, fileId, pageNumber);
    const std::optional<PdfPageSummary> summary = co_await lookup;
    if (isStale()) co_return;
    if (!summary) {
      // Stored as a null entry, so the page is not looked up again until the cache is cleared.
      self->set(pageNumber, nullptr);
      co_return;
    }
    auto overlay = std::make_shared<PdfPageOverlayData>();
    overlay->pdfPageId = summary->uid;
    overlay->scaleDenominator = summary->scaleDenominator;
    overlay->paperFormat = summary->paperFormat;
    // Without measurements the second request is saved; the overlay still carries the page id, the
    // scale and the paper format.
    if (summary->hasMeasurements) {
      platform::Future<PDFPage> fetching = measurement_requests::fetchPage(self->container_, summary->uid);
      const PDFPage page = co_await fetching;
      if (isStale()) co_return;
      const Results& results = page.imageMeasurementResults;
      if (const auto drawing = latestResultBySource(results, kDrawingSource)) {
        overlay->annotations = drawing->annotations;
        overlay->resultId = drawing->id;
      }
      if (const auto agent = latestResultBySource(results, kAgentSource)) {
        overlay->agentAnnotations = agent->annotations;
        overlay->agentResultId = agent->id;
      }
      overlay->indexAnnotations = indexAnnotations(results);
      overlay->cadAnnotationIds = cadDerivedAnnotationIds(results);
    }
    // Counted before the overlay is moved into the cache, which leaves the local pointer null.
    const std::size_t total =
        overlay->annotations.size() + overlay->agentAnnotations.size() + overlay->indexAnnotations.size();
    self->set(pageNumber, std::move(overlay));
    if (total > 0) {
      logInfo("Loaded " + std::to_string(total) + " saved measurement annotations for page " +
              std::to_string(pageNumber));
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // A failed load stores no entry, so the next load() of the page asks again. The waiting caller
  // sees a normal completion, and a stale or cancelled load is not even logged.
  if (!failure || isStale() || platform::isCancellation(failure)) co_return;
  logWarning("Failed to load measurement overlay for page " + std::to_string(pageNumber) + ": " +
             describeException(failure).text);
}

void PdfPageOverlayCache::refresh() {
  // The file id alone would not make loads of the same file stale. A load begun at generation 0
  // finds 1 after its wait and drops its result. This and the emptying of `loads_` come before
  // clear(), whose callback may ask for the pages again and must start new loads.
  ++generation_;
  loads_.clear();
  clear();
}

std::shared_ptr<ImageMeasurementResult> PdfPageOverlayCache::latestResultBySource(const Results& results,
                                                                                  const std::string& source) {
  return latestBySource(results, source);
}

// The annotations follow the order of the results, and no attempt is made to pick the latest,
// unlike for the drawing and agent sources.
PdfPageOverlayData::AnnotationList PdfPageOverlayCache::indexAnnotations(const Results& results) {
  PdfPageOverlayData::AnnotationList annotations;
  for (const auto& result : results) {
    if (!result || !isIndexResult(*result)) continue;
    annotations.insert(annotations.end(), result->annotations.begin(), result->annotations.end());
  }
  return annotations;
}

// The listed annotations are also among those of indexAnnotations(); the set only marks which of
// them came from a method starting with "cad-". One without an id cannot be marked.
std::set<std::string> PdfPageOverlayCache::cadDerivedAnnotationIds(const Results& results) {
  std::set<std::string> ids;
  for (const auto& result : results) {
    if (!result || !isIndexResult(*result) || !result->method.starts_with("cad-")) continue;
    for (const auto& annotation : result->annotations) {
      if (annotation && annotation->id) ids.insert(*annotation->id);
    }
  }
  return ids;
}

}  // namespace tessarel
