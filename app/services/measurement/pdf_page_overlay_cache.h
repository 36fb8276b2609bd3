#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/services/measurement/pdf_page_overlay_data.h"
#include "app/services/providers/measurement_requests.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

class ImageMeasurementResult;

// The document viewer's records of the saved measurements of the pages of the file it shows, page numbers from 1.
// A page maps to a record, or to none once it was looked up and has no backend record; a page missing from the
// map was never looked up, or its lookup failed and is tried again on the next request. One load per page at a
// time; a load that ends after the file changed, a refresh or the cache's destruction changes nothing. Main loop
// only.
class PdfPageOverlayCache {
 public:
  using Results = std::vector<std::shared_ptr<ImageMeasurementResult>>;

  // `container` gives the signed-in client and outlives the cache. `onChanged` runs after every change of an entry,
  // never after destruction.
  PdfPageOverlayCache(platform::ProviderContainer* container, std::function<void()> onChanged);
  ~PdfPageOverlayCache();
  PdfPageOverlayCache(const PdfPageOverlayCache&) = delete;
  PdfPageOverlayCache& operator=(const PdfPageOverlayCache&) = delete;

  // The file whose pages are looked up; an empty assessment id looks nothing up. A new file id makes the loads of
  // the old one stale.
  void setFile(std::string assessmentId, std::string fileId);
  [[nodiscard]] const std::string& fileId() const { return fileId_; }
  [[nodiscard]] bool hasAssessment() const { return !assessmentId_.empty(); }

  [[nodiscard]] bool contains(int pageNumber) const { return entries_.contains(pageNumber); }
  // The record of a page, or null (none, or not looked up).
  [[nodiscard]] std::shared_ptr<const PdfPageOverlayData> find(int pageNumber) const;
  // Replaces the page's entry whole; null maps it to none.
  void set(int pageNumber, std::shared_ptr<const PdfPageOverlayData> overlay);
  // Forgets every entry; loads under way still land.
  void clear();

  // Completes once the page has an entry or its lookup failed (a warning is logged; the future never fails).
  [[nodiscard]] platform::Future<void> load(int pageNumber);
  // Drops every entry and makes every load under way stale; the caller requests again.
  void refresh();

  // The newest result of `source` by creation time (none counts as the epoch), or null.
  [[nodiscard]] static std::shared_ptr<ImageMeasurementResult> latestResultBySource(const Results& results,
                                                                                    const std::string& source);
  // Those of the results of any source other than "drawing_tool" and "ai_agent", in result order.
  [[nodiscard]] static PdfPageOverlayData::AnnotationList indexAnnotations(const Results& results);
  // The annotation ids among them that results of a "cad-" method gave.
  [[nodiscard]] static std::set<std::string> cadDerivedAnnotationIds(const Results& results);

 private:
  [[nodiscard]] static platform::Future<void> doLoad(platform::CancellationToken token, PdfPageOverlayCache* self,
                                                     int pageNumber);

  platform::ProviderContainer* container_;
  std::function<void()> onChanged_;
  std::string assessmentId_;
  std::string fileId_;
  int generation_ = 0;
  std::map<int, std::shared_ptr<const PdfPageOverlayData>> entries_;
  struct Load {
    std::uint64_t serial = 0;
    platform::Future<void> future;
  };
  std::map<int, Load> loads_;
  std::uint64_t loadSerial_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
