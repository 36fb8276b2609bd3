#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "shared/src/crm/crm_controller.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;
class CrmView;

// What a host gives the contacts screen.
struct ContactsScreenOptions {
  std::function<void(const std::string& text, bool isError)> onMessage;
  // The host's receiver of the create action; none shows the toolbar's "New".
  CrmCreateActionSink onCreateActionChanged;
  std::function<void(const Contact&)> onOpenQuoteHistory;
  std::function<void(const Contact&)> onOpenRates;
  // A page with its own title bar: "Contacts" and the "refresh_crm" button.
  bool showAppBar = false;
  // Extra work of that refresh, such as reloading the host's projects.
  std::function<void()> onRefresh;
};

// The CRM view over the contact state ("contacts_screen"): the first 100 contacts, the funnel and the owner's tags
// become the view's data; its writes go through the ContactsController. Main loop only; `container` outlives the
// screen.
class ContactsScreen : public Gtk::Box {
 public:
  ContactsScreen(platform::ProviderContainer& container, ContactsScreenOptions options);
  ~ContactsScreen() override;

  using Projects = std::vector<std::shared_ptr<Assessment>>;

  [[nodiscard]] CrmView& view() { return *view_; }
  // Reads the lists and the funnel again (not the tags), then the host's extra refresh.
  void refresh();
  // The host's projects, from which the view suggests contacts and promotes them: the list held while it reloads or
  // after a failure, none before one arrived. A host that gives none ("/contacts") gets no suggestions.
  void setProjects(const platform::AsyncValue<Projects>& projects);

 private:
  void assemble();

  platform::ProviderContainer& container_;
  ContactsScreenOptions options_;
  CrmView* view_ = nullptr;
  Projects projects_;
  platform::CancellationScope scope_;
  platform::CoalescedLater assembleLater_{scope_, [this] { assemble(); }};
};

// The screen of "/contacts" ("global_contacts_screen"): messages as toasts, a contact's rates and quote history on
// their own routes, and "New contact" among the shell's page actions once the contacts have loaded.
class GlobalContactsScreen : public Gtk::Box {
 public:
  explicit GlobalContactsScreen(platform::ProviderContainer& container);
  ~GlobalContactsScreen() override;

 private:
  void syncPageActions();

  platform::ProviderContainer& container_;
  std::optional<CrmCreateContactAction> createAction_;
  bool mobile_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
