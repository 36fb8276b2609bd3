#pragma once

#include <glibmm/refptr.h>
#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/async/owned_work.h"

namespace Gtk {
class GestureSwipe;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class AssessmentCreationButton;
class DetailRowEditing;
class PropertyDetailController;
class Property;
class S3Object;
class UserRole;
struct ConfirmOptions;

// One property at "/properties/<id>" ("property_detail_screen"): its header with type, last assessment and total
// value ("property_header_cost"), and five tabs ("property_detail_tab_<n>", in a bottom bar under 768): details,
// contacts, assessment history, documents and team ("property_detail_page_<n>"). Publishes "Edit property" and, when
// wide, "Delete property" into the shell's header. Shows the record of propertyRecordProvider, which follows every
// change of the property ("Edit property", a row's save, a write elsewhere); once the property was deleted the
// properties list takes the place of the page. Its work (the cost, the role links, the team's search and pick, every
// write of its tabs) is the PropertyDetailController's of the property, whose outcomes it shows as they come.
// Main loop only; `container` outlives the screen.
class PropertyDetailScreen : public Gtk::Box {
 public:
  PropertyDetailScreen(platform::ProviderContainer& container, std::shared_ptr<Property> property);
  ~PropertyDetailScreen() override;

  [[nodiscard]] int selectedTab() const { return selected_; }
  void selectTab(int index);

 private:
  void rebuild();
  void publishPageActions();
  [[nodiscard]] Gtk::Widget* header();
  [[nodiscard]] Gtk::Widget* tabBar();
  [[nodiscard]] Gtk::Widget* page(int index);
  [[nodiscard]] Gtk::Widget* detailsPage();
  [[nodiscard]] Gtk::Widget* detailRow(int field);
  [[nodiscard]] Gtk::Widget* contactsPage();
  [[nodiscard]] Gtk::Widget* historyPage();
  [[nodiscard]] Gtk::Widget* documentsPage();
  [[nodiscard]] Gtk::Widget* teamPage();
  [[nodiscard]] Gtk::Widget* rolePanel(const UserRole& selected, bool canManage);
  // The history's "New Assessment", made once and kept across redraws.
  [[nodiscard]] Gtk::Widget& creationButton();
  // The property was deleted: the properties list takes the place of its page.
  void leaveRemoved();
  void toast(const std::string& message, bool error);
  // Asks first; a yes runs `yes`, which hands the write to the controller.
  void confirmThen(ConfirmOptions question, std::function<void()> yes);
  void addContact();
  void addTeamUser();
  void uploadPhotos();
  void uploadDocument();
  void downloadDocument(std::shared_ptr<S3Object> document);
  [[nodiscard]] std::string locationPath() const;
  // Another widget of the window than `from` holds the focus now.
  [[nodiscard]] bool focusMovedAwayFrom(const Gtk::Widget* from);

  platform::ProviderContainer& container_;
  std::shared_ptr<Property> property_;
  Gtk::Box* body_ = nullptr;
  int selected_ = 0;
  bool narrow_ = false;
  bool themeFollowed_ = false;
  // The property's work, held by the container.
  PropertyDetailController* work_ = nullptr;
  std::vector<std::shared_ptr<DetailRowEditing>> rows_;
  // Set while the page is drawn: opens again the edit that was open before, once the rows are shown.
  std::function<void()> reopenDraft_;
  std::unique_ptr<AssessmentCreationButton> creation_;
  // Narrow, the pages follow swipes.
  Glib::RefPtr<Gtk::GestureSwipe> swipe_;
  platform::CancellationScope scope_;
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace tessarel
