#pragma once

#include <gtkmm/box.h>

#include <memory>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "shared/src/widgets/crm/crm_view_state.h"

namespace Gtk {
class ComboBoxText;
class Entry;
class Button;
}  // namespace Gtk

namespace tessarel {

class WrapBox;

namespace platform {
class ProviderContainer;
}

// The CRM contacts view ("crm_view"): the funnel figures, the search and filter bar, the tag filter bar, the list
// with the suggestions from projects, and the inspector beside the list from 980 pixels on, else in a bottom sheet.
// Binds and dispatches to its CrmViewState; writes go through the host's callbacks. The toolbar's "New" shows only
// when the host takes no create action. Main loop only; rebuilt once per turn of changes.
class CrmView : public Gtk::Box {
 public:
  CrmView(platform::ProviderContainer& container, CrmCallbacks callbacks, CrmCreateActionSink sink);
  ~CrmView() override;

  void setData(platform::AsyncValue<CrmData> data);
  [[nodiscard]] CrmViewState& state() { return *state_; }

 private:
  void rebuild();
  void buildToolbar();
  [[nodiscard]] Gtk::Widget* buildLoaded(const CrmData& data);
  [[nodiscard]] Gtk::Widget* buildList(const CrmData& data);
  [[nodiscard]] Gtk::Widget* buildInspector(const Contact& contact, bool inSheet, std::function<void()> closeSheet);
  void openInspectorSheet(const Contact& contact);
  void run(platform::Future<void> action);

  WrapBox* toolbar_ = nullptr;
  Gtk::Entry* search_ = nullptr;
  Gtk::ComboBoxText* stageFilter_ = nullptr;
  Gtk::ComboBoxText* statusFilter_ = nullptr;
  Gtk::Button* create_ = nullptr;
  Gtk::Box* content_ = nullptr;
  bool wide_ = true;
  bool themeFollowed_ = false;
  std::unique_ptr<CrmViewState> state_;
  platform::CancellationScope scope_;
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace tessarel
