#pragma once

#include <gtkmm/box.h>
#include <gtkmm/menu.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

class AssessmentFile;

struct FileListPanelInputs {
  std::vector<std::shared_ptr<AssessmentFile>> files;
  std::function<void(std::shared_ptr<AssessmentFile>)> onFileSelected;
  // Empty: no row offers deletion.
  std::function<void(std::shared_ptr<AssessmentFile>)> onFileDelete;
  std::function<void(std::shared_ptr<AssessmentFile>)> onFileDownload;
  std::shared_ptr<AssessmentFile> selectedFile;
  std::string title = "Files";
};

// A titled list of an assessment's files with their processing status, each row selectable, with download and
// delete as buttons from 220 pixels of row width and through the "File actions" menu below that (switched after
// the frame that measured it). Holds nothing beyond its inputs. Main loop only; destroying the panel drops an open
// question.
//
// Widget names: "file_list_panel_title", "file_list_panel_empty", "file_list_panel_row_<i>" with
// "..._row_<i>_name", "..._row_<i>_status", "..._row_<i>_download", "..._row_<i>_delete", "..._row_<i>_actions";
// the question's card "file_list_panel_delete_question_card".
class FileListPanel : public Gtk::Box {
 public:
  explicit FileListPanel(FileListPanelInputs inputs);
  ~FileListPanel() override;

  void update(FileListPanelInputs inputs);
  [[nodiscard]] bool showsActionButtons() const { return buttons_; }
  // The "File actions" menu of row `index` ("..._action_download", "..._action_delete"), null with buttons.
  [[nodiscard]] Gtk::Menu* actionsMenu(std::size_t index) const;
  // The question for the row's file; completes when answered.
  [[nodiscard]] platform::Future<void> showDeleteConfirmation(std::shared_ptr<AssessmentFile> file);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void rebuild();
  [[nodiscard]] Gtk::Widget* buildRow(std::size_t index, const std::shared_ptr<AssessmentFile>& file);
  [[nodiscard]] static platform::Future<void> confirmDelete(platform::CancellationToken token, FileListPanel* self,
                                                            std::shared_ptr<AssessmentFile> file);

  FileListPanelInputs inputs_;
  bool buttons_ = true;
  std::optional<bool> pendingButtons_;
  std::unique_ptr<Gtk::Widget> body_;
  std::map<std::size_t, std::unique_ptr<Gtk::Menu>> menus_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
