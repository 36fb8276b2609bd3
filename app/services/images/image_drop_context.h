#pragma once

#include <string>

#include "app/services/providers/image_pick_context.h"

namespace tessarel {

// What a view that takes dropped photos lends to their processing: the picking view's dialog and toasts, and the
// info toast that names skipped files. The image panel and the empty state's drop zone implement it; main loop only.
class ImageDropContext : public ImagePickContext {
 public:
  virtual void showInfoToast(const std::string& message) = 0;
};

}  // namespace tessarel
