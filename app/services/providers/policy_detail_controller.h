#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

namespace platform {
class FileSelectorClient;
}
class Policy;
class S3Object;
struct PropertyWriteOutcome;

// The work of one policy's detail page, by the policy's id, below its views: the edit dialog's texts and its save,
// the documents' upload (from the picker opening on), each document's deletion and download. Each runs once at a
// time; a page or dialog built again finds it running, and the view bound when it ends shows how it ended. Disposed
// with the last view of the policy once none of its work runs. Main loop only.
class PolicyDetailController final : public platform::ControllerNotifier {
 public:
  explicit PolicyDetailController(std::string policyId);

  // The edit dialog's texts as typed, kept between its openings; begun from the policy when the dialog opens.
  [[nodiscard]] const std::string& editName() const { return editName_; }
  [[nodiscard]] const std::string& editDescription() const { return editDescription_; }
  void beginEdit(const Policy& policy);
  void setEditName(std::string name) { editName_ = std::move(name); }
  void setEditDescription(std::string description) { editDescription_ = std::move(description); }
  [[nodiscard]] bool saving() const { return saving_; }
  // How many edits were saved here: an edit dialog closes once it sees one more than when it opened.
  [[nodiscard]] int editsSaved() const { return editsSaved_; }
  // Saves the texts as typed: "Policy updated successfully", or the failure with the dialog left open.
  void save(std::shared_ptr<Policy> policy);

  [[nodiscard]] bool uploading() const { return uploading_; }
  void upload(platform::FileSelectorClient& selector, std::shared_ptr<Policy> policy);
  [[nodiscard]] bool deleting(const std::string& documentId) const { return deleting_.contains(documentId); }
  // The page asked first.
  void remove(std::shared_ptr<Policy> policy, std::shared_ptr<S3Object> document);
  void download(platform::FileSelectorClient& selector, std::shared_ptr<S3Object> document);

  // The outcomes not yet shown; the view bound takes them when it shows, each once.
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  [[nodiscard]] static platform::Future<void> runSave(std::shared_ptr<PolicyDetailController> self,
                                                      std::shared_ptr<Policy> policy);
  [[nodiscard]] static platform::Future<void> runUpload(std::shared_ptr<PolicyDetailController> self,
                                                        platform::FileSelectorClient* selector,
                                                        std::shared_ptr<Policy> policy);
  [[nodiscard]] static platform::Future<void> runRemove(std::shared_ptr<PolicyDetailController> self,
                                                        std::shared_ptr<Policy> policy,
                                                        std::shared_ptr<S3Object> document, std::string documentId);
  [[nodiscard]] static platform::Future<void> runDownload(std::shared_ptr<PolicyDetailController> self,
                                                          platform::FileSelectorClient* selector,
                                                          std::shared_ptr<S3Object> document);
  void tell(const PropertyWriteOutcome& outcome);

  std::string policyId_;
  std::string editName_;
  std::string editDescription_;
  bool saving_ = false;
  int editsSaved_ = 0;
  bool uploading_ = false;
  std::set<std::string> deleting_;
  Notices<> notices_;
};

extern const platform::NotifierProviderFamily<PolicyDetailController, std::string> policyDetailControllerProvider;

}  // namespace tessarel
