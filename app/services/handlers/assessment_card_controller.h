#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

class Assessment;

// The writes of one assessment's card and its edit dialog: the edit's save, the duplicate and the archive, one at a
// time, and the toasts that say how each ended. One per assessment id (assessmentCardControllerProvider), so a card
// built again (a resize, a theme, a list read again) finds the write that runs and is not offered it a second time;
// a write keeps it until it ended. The lists follow each write through the change hub. Main loop only.
class AssessmentCardController final : public platform::ControllerNotifier {
 public:
  explicit AssessmentCardController(std::string assessmentId);

  [[nodiscard]] bool saving() const { return saving_; }
  [[nodiscard]] bool duplicating() const { return duplicating_; }
  [[nodiscard]] bool archiving() const { return archiving_; }
  // Whether any write of the card runs: its menu offers none of them meanwhile.
  [[nodiscard]] bool busy() const { return saving_ || duplicating_ || archiving_; }
  // How many edits were saved here: an edit dialog closes once it sees one more than when it opened.
  [[nodiscard]] int editsSaved() const { return editsSaved_; }
  // The outcomes not yet shown; the view bound takes them when it shows, each once.
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

  // Sends `changes` (the fields that changed) in one PATCH: "Assessment updated successfully", or the failure's
  // toast with the dialog left open. Nothing while a write of the card runs.
  void saveEdits(Json changes);
  // Copies the assessment for the signed-in user: "Assessment duplicated successfully" or the failure's toast.
  void duplicate(std::shared_ptr<Assessment> assessment, bool copyLineItems);
  // Sets the status ARCHIVED: "Assessment archived" or "Failed to archive: <error>".
  void archive(std::shared_ptr<Assessment> assessment);
  // Says "Assessment ID copied: <id>" once `copying` (the card's copy of the id to the clipboard) ended.
  void tellCopied(platform::Future<void> copying);

 private:
  [[nodiscard]] static platform::Future<void> runSave(std::shared_ptr<AssessmentCardController> self, Json changes);
  [[nodiscard]] static platform::Future<void> runDuplicate(std::shared_ptr<AssessmentCardController> self,
                                                           std::shared_ptr<Assessment> assessment, bool copyLineItems);
  [[nodiscard]] static platform::Future<void> runArchive(std::shared_ptr<AssessmentCardController> self,
                                                         std::shared_ptr<Assessment> assessment);
  [[nodiscard]] static platform::Future<void> runTellCopied(std::shared_ptr<AssessmentCardController> self,
                                                            platform::Future<void> copying);
  void postNotice(UserNotificationSeverity severity, std::string text);

  std::string assessmentId_;
  bool saving_ = false;
  bool duplicating_ = false;
  bool archiving_ = false;
  int editsSaved_ = 0;
  Notices<> notices_;
};

// Auto-disposed once no card or dialog of the assessment binds it and no write of it runs.
extern const platform::NotifierProviderFamily<AssessmentCardController, std::string> assessmentCardControllerProvider;

}  // namespace tessarel
