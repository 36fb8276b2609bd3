#pragma once

#include <gtkmm/box.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;
class AssessmentFile;
class OverviewTab;
class TenderHeader;
struct TenderAssessmentState;

// The tender route's workspace until the full tender screen comes ("tender_overview_host"): the tender header over
// the Overview tab, both fed from the tender controller of the assessment's id, which it loads after its first
// frame, and built again when the screen's theme changes or the window crosses the narrow width. The commands go to the
// controller, the run menu, the agent instruction dialog and the workspace dialogs, each reporting its outcome in a
// toast; without edit rights or for a snapshot the editing ones are not offered. Work it starts belongs to its scope:
// once it is gone nothing more is shown, while the uploads and deletes the user asked for run to their end in the
// controller. Main loop only; `container` outlives it.
class TenderOverviewHost : public Gtk::Box {
 public:
  TenderOverviewHost(platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment, bool isSnapshot);
  ~TenderOverviewHost() override;

  // The file commands, by file id or path, for every surface that lists files. A file the tender no longer holds
  // does nothing.
  // Opens the file picker and uploads the supported files chosen; a call while a picker upload runs is ignored.
  void uploadFromPicker();
  // Uploads the supported files of a desktop drop, folders by the files inside them.
  void uploadDropped(std::vector<std::string> paths);
  // Offers the file's stored bytes in the save dialog.
  void downloadFile(const std::string& fileId);
  // Deletes without asking.
  void deleteFile(const std::string& fileId);
  void retryIndex(const std::string& fileId);

  // The header's commands.
  void refresh();
  void showSnapshots();
  void editAssessment();
  void generateReport();
  void instructAgent();

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void show(const TenderAssessmentState& state);
  [[nodiscard]] std::shared_ptr<AssessmentFile> heldFile(const std::string& fileId) const;
  // Stands in for an upload of `count` files under the progress dialog, then the result's toast.
  [[nodiscard]] static platform::Future<void> uploadWithProgress(TenderOverviewHost& self,
                                                                 platform::CancellationToken token, std::size_t count,
                                                                 std::function<platform::Future<void>()> upload);
  [[nodiscard]] static platform::Future<void> runPickerUpload(TenderOverviewHost& self,
                                                              platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runDropUpload(TenderOverviewHost& self, platform::CancellationToken token,
                                                            std::vector<std::string> paths);
  [[nodiscard]] static platform::Future<void> runDownload(TenderOverviewHost& self, platform::CancellationToken token,
                                                          std::shared_ptr<AssessmentFile> file);
  [[nodiscard]] static platform::Future<void> runFileChange(TenderOverviewHost& self, platform::CancellationToken token,
                                                            platform::Future<void> change, std::string done,
                                                            std::string failedPrefix);
  [[nodiscard]] static platform::Future<void> runRefresh(TenderOverviewHost& self, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runSnapshots(TenderOverviewHost& self, platform::CancellationToken token,
                                                           std::string assessmentId);
  [[nodiscard]] static platform::Future<void> runEdit(TenderOverviewHost& self, platform::CancellationToken token,
                                                      std::string assessmentId);
  [[nodiscard]] static platform::Future<void> runInstruction(TenderOverviewHost& self,
                                                             platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::shared_ptr<Assessment> assessment_;
  std::string assessmentId_;
  bool isSnapshot_ = false;
  bool isUploading_ = false;
  // The header's face: the narrow menu below a window 768 wide.
  bool mobile_ = false;
  bool rebuildQueued_ = false;
  TenderHeader* header_ = nullptr;
  OverviewTab* overview_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
