#pragma once

#include <gtkmm/box.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/screens/records/summary_prompt_picker.h"
#include "app/services/records/record_detail_rules.h"
#include "app/services/records/record_item.h"
#include "platform/async/future.h"
#include "platform/async/owned_work.h"
#include "shared/src/widgets/chat/state/global_chat_host.h"

namespace tessarel {

class FloatingChatPanel;
class RecordDetailController;
class RecordChatAdapter;

namespace platform {
class ProviderContainer;
}

// One voice record at "/records/<id or file id>" ("record_detail_screen"), re-read from the records list on every
// rebuild: "Recording not found" ("record_detail_not_found") until a record resolves; then, from 768 wide, the title
// with "Rename recording" for an owner or admin of the file, the meta line with the file id chip, the audio and the
// tabs "Summary", "Transcript" and "Mindmap" (each only when the record has it); below 768 the bottom tabs
// "Details", "Transcript", "Mindmap" and "Chat" ("record_detail_tab_<n>"). When a summary, mindmap or transcript
// appears or goes, both tab sets go back to their first tab. The header carries "Share" and "Download bundle" (a
// "More actions" menu on phones) under `recordLocation(recordId)`, the encoded path the app bar is shown for. Main
// loop only; `container` outlives the screen, and the work it started touches it no more once it is gone.
class RecordDetailScreen : public Gtk::Box {
 public:
  RecordDetailScreen(platform::ProviderContainer& container, std::string recordId,
                     std::optional<RecordItem> handedOver);
  ~RecordDetailScreen() override;

  [[nodiscard]] const std::optional<RecordItem>& record() const { return record_; }
  [[nodiscard]] int overviewTab() const { return overviewTab_; }
  [[nodiscard]] int mobileTab() const { return mobileTab_; }
  [[nodiscard]] bool downloading() const;
  [[nodiscard]] bool generating() const;
  // The record's chat adapter, made again when its file id or display title changes; null without a record.
  [[nodiscard]] const std::shared_ptr<const RecordChatAdapter>& chatAdapter() const { return adapter_; }

  void selectOverviewTab(int index);
  void selectMobileTab(int index);
  void rename();
  void renameSpeaker(std::int64_t speaker);
  void share();
  void downloadBundle();
  void copyFileId();
  void manageSpeakers();
  void openSummaryPromptPicker(bool regenerate);

 private:
  void rebuild();
  // The record's controller changed: the page shows its writes, and a summary started there.
  void showWork();
  void publishActions();
  void bindAudio();
  void syncAdapter();
  void scheduleChatSync();
  void syncMobileChat();
  void on_parent_changed(Gtk::Widget* previousParent) override;
  [[nodiscard]] Gtk::Widget* details(bool mobile);
  [[nodiscard]] Gtk::Widget* audioArea();
  [[nodiscard]] Gtk::Widget* summaryCard();
  [[nodiscard]] Gtk::Widget* transcriptSection();
  [[nodiscard]] Gtk::Widget* mindmapCard(bool fill);
  [[nodiscard]] Gtk::Widget* overviewTabs();
  [[nodiscard]] Gtk::Widget* mobileLayout();
  [[nodiscard]] Gtk::Widget* mobileTabBar();
  [[nodiscard]] Gtk::Widget* generateButton(const std::string& name, bool regenerate);
  [[nodiscard]] static platform::Future<void> runRename(RecordDetailScreen* self, RecordItem record,
                                                        platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runRenameSpeaker(RecordDetailScreen* self, RecordItem record,
                                                               std::int64_t speaker, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runShare(RecordDetailScreen* self, RecordItem record,
                                                       platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runManageSpeakers(RecordDetailScreen* self, RecordItem record,
                                                                platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runGenerate(RecordDetailScreen* self, bool regenerate,
                                                          platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::string recordId_;
  std::optional<RecordItem> handedOver_;
  std::optional<RecordItem> record_;
  RecordDetailTabs tabs_;
  bool mobile_ = false;
  int overviewTab_ = 0;
  int mobileTab_ = 0;
  // The record's controller (recordDetailControllerProvider of the route's id), bound for the screen's life.
  RecordDetailController* controller_ = nullptr;
  // The controller's summariesStarted() this screen has followed.
  int shownSummaries_ = 0;
  std::shared_ptr<const RecordChatAdapter> adapter_;
  std::string adapterFileId_;
  std::string adapterTitle_;
  GlobalChatHost chatHost_;
  Gtk::Stack* pages_ = nullptr;
  Gtk::Box* main_ = nullptr;
  Gtk::Box* chatPage_ = nullptr;
  Gtk::Box* bottomBar_ = nullptr;
  FloatingChatPanel* chatPanel_ = nullptr;
  std::string chatPanelKey_;
  std::string audioKey_;
  Gtk::Box* audioHolder_ = nullptr;
  Gtk::Box* body_ = nullptr;
  platform::CancellationScope scope_;
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace tessarel
