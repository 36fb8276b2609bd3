#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <cstddef>
#include <exception>
#include <optional>

#include "hub/providers/controller_notices.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {
class Assessment;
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

// The create-project dialog's draft and submit: the project through ProjectNotifier (put first in the list), then each
// attachment stored by its content hash and registered with the project, as a project image for "image/" types and
// as a project file otherwise. The flow runs in the application's SaveScope, so it ends on the server whatever becomes
// of the dialog. It remembers the project it created and the files it registered: a submit after a failure creates
// no second project and sends only the attachments not registered yet. The draft (what is typed and picked) is kept
// here, so a dialog built again shows it; a failure leaves its text for the dialog shown then. Held while a submit
// runs. Main loop only.
class CreateProjectController final : public tessarel::platform::ControllerNotifier {
 public:
  using Project = std::shared_ptr<tessarel::Assessment>;

  [[nodiscard]] const CreateProjectDraft& draft() const { return draft_; }
  // What is typed; the dialog is not shown again for it.
  void setName(std::string name) { draft_.name = std::move(name); }
  void setDescription(std::string description) { draft_.description = std::move(description); }
  // What is picked; each shows the dialog again. None while a submit runs.
  void setStatus(tessarel::ProcessingStatus status);
  void addAttachments(std::vector<tessarel::PlatformFile> files);
  void removeAttachment(std::size_t index);

  // Whether submit() would start: a name that is not blank and no submit running.
  [[nodiscard]] bool accepts() const;
  // The draft; null at once when accepts() is false. A failure is logged as "Failed to create project: " and its
  // text, left for the dialog shown then and raised; a cancellation is neither logged nor shown. A success leaves the
  // project for the dialog to close with.
  [[nodiscard]] tessarel::platform::Future<Project> submit();
  [[nodiscard]] bool submitting() const;
  // The project a submit made, once: the dialog closes with it.
  [[nodiscard]] Project takeCreated() { return std::exchange(done_, nullptr); }
  // The failures to show, once.
  [[nodiscard]] std::vector<ControllerNotice> takeNotices() { return notices_.take(); }

  // "Failed to create project: " and the failure's text.
  [[nodiscard]] static std::string failureText(const std::exception_ptr& error);

  struct Progress {
    Project created;
    // Registered files by path, counted, so that a file attached twice is sent twice.
    std::map<std::string, int> registered;
    bool running = false;
  };

 private:
  static tessarel::platform::Future<void> finishing(std::shared_ptr<CreateProjectController> self,
                                                    tessarel::platform::Future<Project> flow);

  CreateProjectDraft draft_;
  std::shared_ptr<Progress> progress_ = std::make_shared<Progress>();
  Project done_;
  ControllerNotices<> notices_;
};

// The create-project dialog's controller; auto-disposed once no dialog binds it and no submit runs.
extern const tessarel::platform::NotifierProvider<CreateProjectController> createProjectControllerProvider;

}  // namespace cadix
