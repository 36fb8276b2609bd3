#pragma once

#include <memory>
#include <string>

#include "app/services/records/record_item.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

namespace platform {
class FileSelectorClient;
}

class ChatDomainAdapter;

// The writes of the record detail screen of one record: the rename, the speaker names, the bundle download and the
// start of a summary, each once at a time, and the toasts that say how each ended. One per record id of the screen's
// route in the provider container (recordDetailControllerProvider), so a screen built again finds a write that runs;
// a write keeps it until it ended. Main loop only.
class RecordDetailController final : public platform::ControllerNotifier {
 public:
  explicit RecordDetailController(std::string recordId);

  [[nodiscard]] bool renaming() const { return renaming_; }
  [[nodiscard]] bool savingSpeakers() const { return savingSpeakers_; }
  [[nodiscard]] bool downloading() const { return downloading_; }
  [[nodiscard]] bool generating() const { return generating_; }
  // How many summaries were started here: a screen shows the chat (or says so) for each one it sees start.
  [[nodiscard]] int summariesStarted() const { return summariesStarted_; }
  // The outcomes of its work not yet shown; the view bound takes them when it shows, each once.
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

  // Stores `title` as the record's name: "Recording renamed" or "Failed to rename recording: <error>". Nothing while
  // a rename runs.
  void rename(RecordItem record, std::string title);
  // Stores the record's speaker names; `inline` for one speaker renamed in the transcript ("Speaker name saved"),
  // else for the speakers dialog ("Speaker names saved"). Nothing while a save of them runs.
  void saveSpeakerLabels(RecordItem record, SpeakerLabels labels, bool inlineRename);
  // Builds the record's bundle and offers it in the save dialog: "Bundle downloaded" once saved, nothing for a
  // cancelled dialog, "Download failed: <error>". Nothing while a download runs.
  void downloadBundle(RecordItem record, platform::FileSelectorClient* selector);
  // Hands `instruction` to the record's agent session through `adapter`; "Failed to start generation: <error>".
  // Nothing while a start runs.
  void generateSummary(std::shared_ptr<const ChatDomainAdapter> adapter, std::string instruction);

 private:
  [[nodiscard]] static platform::Future<void> runRename(platform::CancellationToken token, RecordDetailController* self,
                                                        RecordItem record, std::string title);
  [[nodiscard]] static platform::Future<void> runSpeakers(platform::CancellationToken token,
                                                          RecordDetailController* self, RecordItem record,
                                                          SpeakerLabels labels, bool inlineRename);
  [[nodiscard]] static platform::Future<void> runDownload(platform::CancellationToken token,
                                                          RecordDetailController* self, RecordItem record,
                                                          platform::FileSelectorClient* selector);
  [[nodiscard]] static platform::Future<void> runGenerate(platform::CancellationToken token,
                                                          RecordDetailController* self,
                                                          std::shared_ptr<const ChatDomainAdapter> adapter,
                                                          std::string instruction);
  // Leaves the toast and shows the controller again, so that the view bound takes it.
  void postNotice(UserNotificationSeverity severity, std::string text);

  std::string recordId_;
  bool renaming_ = false;
  bool savingSpeakers_ = false;
  bool downloading_ = false;
  bool generating_ = false;
  int summariesStarted_ = 0;
  Notices<> notices_;
};

// "recordDetailControllerProvider(<record id or file id>)".
extern const platform::NotifierProviderFamily<RecordDetailController, std::string> recordDetailControllerProvider;

}  // namespace tessarel
