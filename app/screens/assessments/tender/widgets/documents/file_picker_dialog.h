#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/assessment_files/file_picker_state.h"
#include "platform/async/future.h"

namespace tessarel {

class AssessmentFile;
struct FolderItem;

namespace platform {
class ProviderContainer;
}

// Picks files that are already in the file library: its path folders and, inside "Assessments", one sub-folder per
// assessment; the user ticks files of one folder and confirms. The lists are watched through the container, so they
// follow a refresh while the dialog is open. At most 500 wide and 70 % of the screen high. Main loop only; closing
// it, or destroying what holds it, drops its bindings.
//
// Widget names: "file_picker_dialog" with "..._back", "..._title", "..._location", "..._close", "..._loading",
// "..._failure", "..._empty", "..._folder_<i>", "..._file_<i>" (its "..._file_<i>_check", "..._file_<i>_name",
// "..._file_<i>_subtitle"), "..._cancel" and "..._confirm".
class FilePickerDialog : public Gtk::Box {
 public:
  using Result = std::optional<std::vector<PickedFile>>;

  // Opens the dialog modally over `context` (in its nearest overlay); completes with the picked files on
  // confirmation, with none when it is closed, cancelled or dismissed. `container` must outlive the dialog.
  [[nodiscard]] static platform::Future<Result> show(Gtk::Widget& context, platform::ProviderContainer& container);

  // At most `maxWidth` wide and `maxHeight` high (none for a height of 0).
  FilePickerDialog(platform::ProviderContainer& container, std::function<void(Result)> complete, int maxWidth,
                   int maxHeight);
  ~FilePickerDialog() override;

  [[nodiscard]] const FilePickerState& state() const { return state_; }

 private:
  void rebuild();
  void rebindBody();
  void showFolders(const std::vector<FolderItem>& folders, bool subFolders);
  void showFiles(const std::vector<std::shared_ptr<AssessmentFile>>& files);
  void showMessage(const std::string& name, const std::string& glyph, const std::string& text);
  void setBodyContent(std::unique_ptr<Gtk::Widget> content);
  void refreshActions();
  // A tick changes the rows' look and the confirm action, not the list.
  void toggle(const std::string& fileId);
  void move(const std::function<void()>& change);

  platform::ProviderContainer& container_;
  std::function<void(Result)> complete_;
  FilePickerState state_;
  // The open file list as last loaded; what a confirmation picks from.
  std::vector<std::shared_ptr<AssessmentFile>> currentFiles_;
  Gtk::Box* header_ = nullptr;
  Gtk::Box* bodyHolder_ = nullptr;
  std::unique_ptr<Gtk::Box> body_;
  std::unique_ptr<Gtk::Widget> bodyContent_;
  Gtk::Box* actions_ = nullptr;
};

}  // namespace tessarel
