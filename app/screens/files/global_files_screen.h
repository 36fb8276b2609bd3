#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/files/files_library_levels.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/async/owned_work.h"
#include "shared/src/widgets/chat/state/global_chat_host.h"

namespace Gtk {
class Stack;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class AssessmentFile;
class FilePreviewScreen;
class FilesChatAdapter;
class FilesView;
class FloatingChatPanel;
class UserFilesController;
class PlatformFile;

// The "/files" page: the files browser over the user's library at one level at a time: the root (its folders, the
// "Assessments" container and the files of no folder, under a "New Folder" button), a custom folder (with its own
// Back, path and folder delete), the container and one assessment's folder. Every level searches the whole library.
// A file opens in the preview panel ("files_preview_panel") over the level, which "Close preview" closes, and a
// custom folder's in "/file-preview" (a recording in its record page); downloads and refresh are the browser's own;
// sharing a file or a selection opens the file sharing dialogs, and a change there reloads the files. The open custom
// folder is the chat's current folder. The files chat ("user-files") is the shell's panel beside the page; below 768 px
// the bottom tabs "Files" and "Chat" ("files_tab_files", "files_tab_chat") switch between the library and the page's
// own embedded panel ("files_chat_panel"). Named "global_files_screen", its header "files_library_header" with
// "files_new_folder", "files_folder_back", "files_folder_path" and "files_folder_delete"; its questions
// "files_delete_file" and "files_delete_folder"; the upload destination dialog "files_upload_dialog" with
// "files_upload_field", "files_upload_suggestions" (rows "files_upload_suggestion"), "files_upload_cancel" and
// "files_upload_confirm"; "New Folder"'s "files_new_folder_dialog" with "..._field", "..._cancel" and "..._confirm".
// Main loop only; `container` outlives the screen.
class GlobalFilesScreen : public Gtk::Box {
 public:
  explicit GlobalFilesScreen(platform::ProviderContainer& container);
  ~GlobalFilesScreen() override;

  [[nodiscard]] FilesView& view() { return *view_; }
  [[nodiscard]] const FilesLibraryNavigation& navigation() const { return navigation_; }

 protected:
  // The level stays hidden under an open preview when the window shows everything.
  void show_all_vfunc() override;
  void on_parent_changed(Gtk::Widget* previousParent) override;
  void on_map() override;

 private:
  // After a change of width across the narrow breakpoint or of the bottom tab: which page shows, the bottom tabs,
  // the embedded panel, and then who holds the conversation.
  void layOut();
  [[nodiscard]] Gtk::Widget* buildTabBar();
  void scheduleChatSync();
  void update();
  // The preview panel follows filesPreviewProvider: made anew for another file or page, the level hidden under it.
  void showPreview();
  // After the level changed: the chat's current folder follows, and the browser is made for the new level.
  void navigated();
  void buildLevel();
  [[nodiscard]] Gtk::Widget* buildHeader();
  void askForNewFolder();
  // Each asks first; after the answer nothing happens once the screen went.
  void deleteFile(std::shared_ptr<AssessmentFile> file);
  void deleteFolder(std::string name);
  void say(const std::string& text, bool isError);
  // The root's upload: the destination first, then the picked files into it.
  [[nodiscard]] platform::Future<void> uploadFromRoot();
  [[nodiscard]] platform::Future<void> pickAndUpload(std::string folder);
  void uploadDropped(std::vector<std::string> paths);
  // The controller's uploads (the browser busy while one runs), their outcomes and the folders deleted.
  void show(UserFilesController& controller);
  // What a sharing dialog runs after a change: the user's files read again.
  [[nodiscard]] std::function<void()> filesChanged();

  platform::ProviderContainer& container_;
  UserFilesController* controller_ = nullptr;
  FilesLibraryNavigation navigation_;
  FilesView* view_ = nullptr;
  Gtk::Widget* header_ = nullptr;
  FilePreviewScreen* preview_ = nullptr;
  std::string previewKey_;
  Gtk::Stack* pages_ = nullptr;
  Gtk::Box* library_ = nullptr;
  Gtk::Box* chatPage_ = nullptr;
  Gtk::Box* bottomBar_ = nullptr;
  FloatingChatPanel* chatPanel_ = nullptr;
  std::shared_ptr<const FilesChatAdapter> chatAdapter_;
  GlobalChatHost chatHost_;
  bool mobile_ = false;
  // 0 the library, 1 the chat; only below 768 px.
  int mobileTab_ = 0;
  platform::CancellationScope scope_;
  platform::CoalescedLater updateLater_{scope_, [this] { update(); }};
  platform::CoalescedLater layOutLater_{scope_, [this] { layOut(); }};
};

}  // namespace tessarel
