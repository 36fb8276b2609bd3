#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {
class Assessment;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

// What the create-project dialog submits.
struct CreateProjectDraft {
  std::string name;
  std::string description;
  tessarel::ProcessingStatus status = tessarel::ProcessingStatus::notStarted;
  // Uploaded and registered one after another, in this order.
  std::vector<tessarel::PlatformFile> attachments;
};

// The create-project dialog's submit: the project through ProjectNotifier (put first in the list), then each
// attachment stored by its content hash and registered with the project, as a project image for "image/" types and
// as a project file otherwise. The flow runs in the application's SaveScope, so it ends on the server whatever becomes
// of the dialog. It remembers the project it created and the files it registered: a submit after a failure creates
// no second project and sends only the attachments not registered yet. Main loop only; `container` outlives the
// controller, and a flow that outlives the controller still ends.
class CreateProjectController {
 public:
  using Project = std::shared_ptr<tessarel::Assessment>;

  explicit CreateProjectController(tessarel::platform::ProviderContainer& container);

  // Whether submit() would start: a name that is not blank and no submit running.
  [[nodiscard]] bool accepts(const CreateProjectDraft& draft) const;
  // Null at once when accepts() is false. A failure is logged as "Failed to create project: " and its text, then
  // raised; a cancellation is neither logged nor shown.
  [[nodiscard]] tessarel::platform::Future<Project> submit(CreateProjectDraft draft);
  [[nodiscard]] bool submitting() const;

  // "Failed to create project: " and the failure's text.
  [[nodiscard]] static std::string failureText(const std::exception_ptr& error);

  struct Progress {
    Project created;
    // Registered files by path, counted, so that a file attached twice is sent twice.
    std::map<std::string, int> registered;
    bool running = false;
  };

 private:
  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<Progress> progress_ = std::make_shared<Progress>();
};

}  // namespace cadix
