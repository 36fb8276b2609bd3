#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/services/images/damage_item_details_rules.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class DamageItem;
struct ThemeData;

struct DamageItemDetailsInputs {
  std::shared_ptr<const DamageItem> damageItem;
  // The changes of one edit: {"name"}, {"description"} or {"explanation"}; the caller saves them.
  std::function<void(Json)> onUpdate;
  std::function<void()> onCodeComplianceTap;
  // The footer's "Close"; absent, it is disabled.
  std::function<void()> onClose;
  bool isReadOnly = false;
  // Bounded: the content scrolls inside the view and there is no footer. Unbounded: a column with the footer, for
  // a scrolling parent.
  bool bounded = true;
};

// The selected damage item: its id, the heading (its type's label, else its name, else "Unknown Damage") that a
// tap renames in place, the code compliance summary, and the description and explanation as markdown, each edited
// in the long-text dialog. It saves nothing: each edit goes to `onUpdate`. Read-only: no pencils and no taps, but
// the compliance button and chip still answer. Widget names: "damage_item_details" and its "_id", "_heading",
// "_heading_edit", "_heading_field", "_heading_save", "_heading_cancel", "_compliance", "_compliance_none",
// "_compliance_chip", "_compliance_<n>_category", "_compliance_<n>_code", "_compliance_<n>_description",
// "_description", "_description_edit", "_explanation", "_explanation_edit", "_close". Work it started dies with
// it. Main loop only; `container` outlives it.
class DamageItemDetailsView : public Gtk::Box {
 public:
  DamageItemDetailsView(platform::ProviderContainer& container, DamageItemDetailsInputs inputs);
  ~DamageItemDetailsView() override;

  void editHeading();
  void saveHeading();
  void cancelHeadingEdit();
  [[nodiscard]] bool editingHeading() const { return editingHeading_; }
  void editText(DamageTextField field);

 private:
  void build(const ThemeData& theme);
  void rebuild();
  [[nodiscard]] Gtk::Widget* headingRow(const ThemeData& theme);
  [[nodiscard]] Gtk::Widget* complianceCard(const ThemeData& theme);
  [[nodiscard]] Gtk::Widget* textCard(const ThemeData& theme, DamageTextField field);
  [[nodiscard]] static platform::Future<void> runEditText(DamageItemDetailsView* self, DamageTextField field,
                                                          platform::CancellationToken token);

  platform::ProviderContainer& container_;
  DamageItemDetailsInputs inputs_;
  bool editingHeading_ = false;
  Gtk::Entry* headingField_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
