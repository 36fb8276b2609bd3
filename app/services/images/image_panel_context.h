#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/services/images/image_drop_context.h"

namespace tessarel {

class AssessmentImage;

// What the grouped image panel lends to its actions: the drop context's dialog and toasts, the success and warning
// toasts, and where changed images are reported (the host's onImagesUpdated, else onImagesUploaded). Main loop only.
class ImagePanelContext : public ImageDropContext {
 public:
  virtual void showSuccessToast(const std::string& message) = 0;
  virtual void showWarningToast(const std::string& message) = 0;
  virtual void reportChangedImages(const std::vector<std::shared_ptr<AssessmentImage>>& images) = 0;
};

}  // namespace tessarel
