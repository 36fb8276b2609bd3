#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

class AssessmentFile;

// The files screen's writes, which outlive its widgets: uploads into a folder (the browser busy while any runs), a
// file's and a folder's deletion, each sent once however often it is pressed, with what each tells the user left for
// the screen shown then. The files themselves are userFilesProvider's. Main loop only.
class UserFilesController final : public platform::ControllerNotifier {
 public:
  [[nodiscard]] bool uploading() const { return uploads_ > 0; }
  void upload(std::vector<PlatformFile> files, std::string folder);
  // After the user confirmed.
  void deleteFile(std::shared_ptr<AssessmentFile> file);
  void deleteFolder(std::string name);

  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }
  // The folders deleted whole since the screen last looked: it leaves them if it is in one.
  [[nodiscard]] std::vector<std::string> takeDeletedFolders() { return deletedFolders_.take(); }

 private:
  using Self = std::shared_ptr<UserFilesController>;

  [[nodiscard]] static platform::Future<void> uploading(Self self, std::vector<PlatformFile> files, std::string folder);
  [[nodiscard]] static platform::Future<void> deletingFile(Self self, std::shared_ptr<AssessmentFile> file,
                                                           std::string key);
  [[nodiscard]] static platform::Future<void> deletingFolder(Self self, std::string name);

  int uploads_ = 0;
  std::set<std::string> deletingFiles_;
  std::set<std::string> deletingFolders_;
  Notices<> notices_;
  Notices<std::string> deletedFolders_;
};

// The files screen's work; disposed with the screen once no write of it runs.
extern const platform::NotifierProvider<UserFilesController> userFilesControllerProvider;

}  // namespace tessarel
