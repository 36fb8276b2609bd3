#pragma once

#include <string>

#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class FileSelectorClient;
}

// What a view that lets the user pick photos lends to the upload: its file selection dialog, whether it is still
// shown, and its dialog and toast. The image panel implements it over its own widget; main loop only.
class ImagePickContext {
 public:
  virtual ~ImagePickContext() = default;

  [[nodiscard]] virtual platform::FileSelectorClient& fileSelector() = 0;
  [[nodiscard]] virtual bool mounted() const = 0;
  // The alert that a rapid assessment holds at most five images; completes when it is closed.
  [[nodiscard]] virtual platform::Future<void> showImageLimitDialog() = 0;
  virtual void showErrorToast(const std::string& message) = 0;
};

}  // namespace tessarel
