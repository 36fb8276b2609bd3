/*
 * Keeps the future of each image request under its id and hands it out again on later calls.
 */
#include "app/services/assessment_files/assessment_image_requests.h"

#include <utility>

#include "app/services/file_viewer_reads.h"

namespace tessarel {

AssessmentImageRequests::AssessmentImageRequests(Loader loader)
    : loader_(loader ? std::move(loader) : Loader(&readAssessmentImage)) {}

platform::Future<AssessmentImage> AssessmentImageRequests::get(const std::string& imageId) {
  auto found = pending_.find(imageId);
  // Entries are never erased, so a finished request still answers for its id.
  if (found == pending_.end()) found = pending_.emplace(imageId, loader_(imageId)).first;
  return found->second;
}

}  // namespace tessarel
