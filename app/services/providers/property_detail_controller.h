#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/property_detail_rows.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

namespace platform {
class FileSelectorClient;
}

class Property;
class S3Object;
class UserRole;
struct PropertyWriteOutcome;

// The work of one property's detail screen, by the property's id, below its views: the header's cost, the role links
// the contacts and team tabs list, the team's search and picked member, the detail row being typed in, and every
// write the tabs start. A write's
// outcome is left as a notice for the view bound when it ends (after the links were read again, for a write on them);
// a view built again while it runs finds it running. A write on the role links, and an upload or deletion of a
// document, runs one at a time: its controls are off until it ends. Disposed with the last view of the property once
// no write runs. Main loop only.
class PropertyDetailController final : public platform::ControllerNotifier {
 public:
  explicit PropertyDetailController(std::string propertyId);

  // The first call reads the cost and the links; a view built again reads nothing.
  void start();

  [[nodiscard]] std::optional<double> cost() const { return cost_; }
  [[nodiscard]] bool costLoading() const { return costLoading_; }
  [[nodiscard]] const std::vector<std::shared_ptr<UserRole>>& links() const { return links_; }
  [[nodiscard]] bool linksLoading() const { return linksLoading_; }
  [[nodiscard]] const std::string& linksError() const { return linksError_; }
  void reloadLinks();

  // The team tab's search and the member it shows the role panel of.
  [[nodiscard]] const std::string& teamSearch() const { return teamSearch_; }
  void setTeamSearch(std::string text);
  [[nodiscard]] const std::optional<std::string>& selectedLink() const { return selectedLink_; }
  // Picks the member, or lets go of it when it is the one picked.
  void toggleLink(std::optional<std::string> linkId);

  // The detail row being edited and its text as typed, so that a page drawn anew opens it again as it was. Kept
  // without telling the views: they show it when they draw.
  struct RowDraft {
    EditableFieldType field;
    std::string text;
  };
  [[nodiscard]] const std::optional<RowDraft>& rowDraft() const { return rowDraft_; }
  void editRow(EditableFieldType field, std::string text) { rowDraft_ = RowDraft{field, std::move(text)}; }
  void endRowEdit(EditableFieldType field) {
    if (rowDraft_ && rowDraft_->field == field) rowDraft_.reset();
  }

  // A write on the role links runs.
  [[nodiscard]] bool linksBusy() const { return linksBusy_; }
  // An upload or a deletion of a document runs, from the moment its picker opens.
  [[nodiscard]] bool documentsBusy() const { return documentsBusy_; }

  // Tells how `writing` on `property` ended.
  void write(std::shared_ptr<Property> property, platform::Future<PropertyWriteOutcome> writing);
  // Starts a write on the role links unless one runs, and tells how it ended once the links were read again.
  void writeLinks(std::shared_ptr<Property> property, std::function<platform::Future<PropertyWriteOutcome>()> start);
  void uploadPhotos(platform::FileSelectorClient& selector, std::shared_ptr<Property> property);
  void uploadDocument(platform::FileSelectorClient& selector, std::shared_ptr<Property> property);
  void deleteDocument(std::shared_ptr<Property> property, std::shared_ptr<S3Object> document);
  void downloadDocument(platform::FileSelectorClient& selector, std::shared_ptr<S3Object> document);

  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  [[nodiscard]] static platform::Future<void> loadCost(std::shared_ptr<PropertyDetailController> self);
  [[nodiscard]] static platform::Future<void> loadLinks(std::shared_ptr<PropertyDetailController> self);
  [[nodiscard]] static platform::Future<void> finish(std::shared_ptr<PropertyDetailController> self,
                                                     std::shared_ptr<Property> property,
                                                     platform::Future<PropertyWriteOutcome> writing, bool reload,
                                                     bool document);
  void tell(const PropertyWriteOutcome& outcome);

  std::string propertyId_;
  bool started_ = false;
  std::optional<double> cost_;
  bool costLoading_ = true;
  std::vector<std::shared_ptr<UserRole>> links_;
  bool linksLoading_ = true;
  std::string linksError_;
  std::string teamSearch_;
  std::optional<std::string> selectedLink_;
  std::optional<RowDraft> rowDraft_;
  bool linksBusy_ = false;
  bool documentsBusy_ = false;
  Notices<> notices_;
};

extern const platform::NotifierProviderFamily<PropertyDetailController, std::string> propertyDetailControllerProvider;

}  // namespace tessarel
