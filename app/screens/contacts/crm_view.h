#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "shared/src/crm/crm_controller.h"

namespace Gtk {
class ComboBoxText;
class Entry;
class Button;
}  // namespace Gtk

namespace tessarel {

class RecyclingRowList;
class WrapBox;

namespace platform {
class ProviderContainer;
}

// The CRM contacts view ("crm_view"): the funnel figures, the search and filter bar, the tag filter bar, the list
// with the suggestions from projects, and the inspector beside the list from 980 pixels on, else in a bottom sheet.
// Binds the screen's CrmController in `container`, which keeps the filters, the selection and the write that runs
// across rebuilds, asks what a write needs (the contact form, the follow-up, the delete confirmation) and shows each
// write's outcome through the host's onMessage. The toolbar's "New" shows only when the host takes no create action,
// which the view hands to the host's receiver after the frame whenever what it shows changed. Main loop only;
// rebuilt once per turn of changes.
class CrmView : public Gtk::Box {
 public:
  CrmView(platform::ProviderContainer& container, CrmCallbacks callbacks, CrmCreateActionSink sink);
  ~CrmView() override;

  void setData(platform::AsyncValue<CrmData> data);
  [[nodiscard]] CrmController& controller() { return *controller_; }

 private:
  void rebuild();
  void reportCreateAction();
  void openForm(std::optional<Contact> existing);
  void logFollowUp(const Contact& contact);
  void remove(const Contact& contact);
  void buildToolbar();
  [[nodiscard]] Gtk::Widget* buildLoaded(const CrmData& data);
  [[nodiscard]] Gtk::Widget* buildList(const CrmData& data);
  // Takes what the controller lists now, before anything can lay out the rows: the listed contacts point into its
  // data, which a new page replaces.
  void takeListed();
  [[nodiscard]] Gtk::Widget* buildContactRow(const Contact& contact);
  [[nodiscard]] Gtk::Widget* buildSuggestionsHeader();
  [[nodiscard]] Gtk::Widget* buildSuggestionRow(const CrmContact& suggestion);
  [[nodiscard]] Gtk::Widget* buildInspector(const Contact& contact, bool inSheet, std::function<void()> closeSheet);
  void openContactSheet(const Contact& contact);

  WrapBox* toolbar_ = nullptr;
  Gtk::Entry* search_ = nullptr;
  Gtk::ComboBoxText* stageFilter_ = nullptr;
  Gtk::ComboBoxText* statusFilter_ = nullptr;
  Gtk::Button* create_ = nullptr;
  Gtk::Box* content_ = nullptr;
  bool wide_ = true;
  bool themeFollowed_ = false;
  // Counts the themes the view took, so that a row drawn in another is drawn again.
  int themeRound_ = 0;
  platform::ProviderContainer& container_;
  CrmCallbacks callbacks_;
  CrmController* controller_ = nullptr;
  // The host's receiver of the create action and what it was last told.
  CrmCreateActionSink sink_;
  std::optional<bool> hostedHasData_;
  std::optional<bool> hostedBusy_;
  // A page can hold thousands of contacts: the list makes rows only for those in view, the contacts' cards and then
  // the suggestions from projects, so that they scroll as one.
  class ListRows;
  std::vector<const Contact*> listed_;
  std::vector<CrmContact> suggestions_;
  std::unique_ptr<ListRows> rowSource_;
  std::unique_ptr<RecyclingRowList> rowList_;
  platform::CancellationScope scope_;
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace tessarel
