#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/async/future.h"
#include "shared/src/models/assessment_image.h"

namespace tessarel {

// The assessment images a markdown view has asked for, by id: one request per id for as long as the view lives,
// however often the text is drawn again. Main loop only.
class AssessmentImageRequests {
 public:
  using Loader = std::function<platform::Future<AssessmentImage>(std::string imageId)>;

  // `loader` answers an image record; by default readAssessmentImage.
  explicit AssessmentImageRequests(Loader loader = {});
  [[nodiscard]] platform::Future<AssessmentImage> get(const std::string& imageId);

 private:
  Loader loader_;
  std::map<std::string, platform::Future<AssessmentImage>> pending_;
};

}  // namespace tessarel
