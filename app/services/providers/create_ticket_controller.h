#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

class Assessment;

// What the bug report dialog holds as typed and picked, kept for a dialog built again.
struct BugReportDraft {
  std::string title;
  std::string description;
  std::optional<std::string> severity;
  std::vector<std::string> steps;
  std::string newStep;
  std::string expected;
  std::string actual;
  std::string assessmentText;
  std::shared_ptr<Assessment> assessment;
  std::vector<PlatformFile> files;
};

// The bug report dialog's work, which outlives its widgets: the draft, the files being picked, and the ticket's
// create, sent once however often Create is pressed. A failure keeps the draft and leaves its toast for the dialog
// shown then; a ticket created (or one whose file then failed, with that file's toast) closes the dialog. The store
// finishes a create even when every dialog went. Main loop only.
class CreateTicketController final : public platform::ControllerNotifier {
 public:
  // Typed into by the dialog itself, which shows it; only the changes that reshape the dialog notify.
  [[nodiscard]] BugReportDraft& draft() { return draft_; }
  void setSeverity(std::optional<std::string> severity);
  void addStep(std::string step);
  void removeStep(std::size_t index);
  void removeFile(std::size_t index);
  // Through the installed file dialog; the files picked join the draft.
  void pickFiles();

  [[nodiscard]] bool submitting() const { return submitting_; }
  // Creates the ticket once from the checked title and description, with the draft's assessment and files.
  void create(std::string name, std::optional<std::string> description);
  // The ticket was created: the dialog shown now closes.
  [[nodiscard]] bool created() const { return created_; }

  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  using Self = std::shared_ptr<CreateTicketController>;

  [[nodiscard]] static platform::Future<void> creating(Self self, std::string name,
                                                       std::optional<std::string> description);
  [[nodiscard]] static platform::Future<void> picking(Self self);

  BugReportDraft draft_;
  bool submitting_ = false;
  bool picking_ = false;
  bool created_ = false;
  Notices<> notices_;
};

// The open bug report dialog's work; disposed with the dialog once no create of it runs.
extern const platform::NotifierProvider<CreateTicketController> createTicketControllerProvider;

}  // namespace tessarel
