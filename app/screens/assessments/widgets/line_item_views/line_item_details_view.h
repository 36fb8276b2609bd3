#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <memory>

#include "app/screens/assessments/widgets/line_item_views/line_item_code_compliance_rules.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_details_sections.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_evidence_chips.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_environment.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/line_item.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// What the details view shows and where its changes go; absent actions offer nothing (no "Close", inert chips, the
// built-in compliance dialog).
struct LineItemDetailsViewInputs {
  std::shared_ptr<const LineItem> lineItem;
  // One key per call: a text section's saved text, or the whole compliance list after an addition.
  std::function<void(const Json&)> onUpdate;
  std::function<void()> onViewCodeCompliance;
  LineItemCitationTap onCitationTap;
  std::function<void()> onClose;
  bool readOnly = false;
};

// The details of one line item ("line_item_details_view"): its name, id and approval, then foldable sections for
// its code compliance, sources, description, warning, explanation, inclusions, exclusions and how its cost was
// calculated. It never saves: every change goes to `onUpdate`, and the host rebinds it with the saved item. The
// unfolded sections are kept by title across items. The host chooses the form, as GTK gives no unbounded height:
// bounded, it scrolls in the space it is given; unbounded, it takes its natural height and ends in a "Close" footer.
// What a dialog it opened answers after it went is dropped. Widget names: "line_item_details_<part>" (title, id,
// approval, scroller, footer, close) and per section "line_item_details_<section>" with "_header", "_chevron",
// "_title", "_action", "_body" and "_placeholder", <section> one of compliance, sources, description, warning,
// explanation, inclusions, exclusions and cost. Main loop only; `container` outlives it.
class LineItemDetailsView : public Gtk::Box {
 public:
  enum class Form { bounded, unbounded };

  LineItemDetailsView(platform::ProviderContainer& container, Form form);
  ~LineItemDetailsView() override;

  // A new item (or the same one again) shows the item's own compliance entries from now on.
  void bind(LineItemDetailsViewInputs inputs);
  [[nodiscard]] const LineItemDetailsViewInputs& inputs() const { return inputs_; }

  // What the sections' actions do, for the host's keys and tests alike.
  void toggle(const std::string& sectionTitle);
  void editText(const LineItemDetailsSections::TextSection& section);
  void addCodeCompliance(CodeCompliance entry);
  void viewCodeCompliance();

 private:
  void rebuild();
  Gtk::Widget* makeHeader(const ThemeData& theme);
  Gtk::Widget* makeSection(const std::string& key, const std::string& title, bool hasContent, Gtk::Widget& body,
                           Gtk::Widget* action, std::function<void()> onBodyTap, const ThemeData& theme);
  Gtk::Widget* makeTextSection(const LineItemDetailsSections::TextSection& section, const ThemeData& theme);
  Gtk::Widget* makeComplianceSection(const ThemeData& theme);
  Gtk::Widget* makeSourcesSection(const ThemeData& theme);
  Gtk::Widget* makeWarning(const ThemeData& theme);
  Gtk::Widget* makeCostSection(const ThemeData& theme);
  [[nodiscard]] static platform::Future<void> runEditText(LineItemDetailsView* self,
                                                          LineItemDetailsSections::TextSection section,
                                                          std::string initialText, platform::CancellationToken token);

  platform::ProviderContainer& container_;
  Form form_;
  LineItemDetailsViewInputs inputs_;
  LineItemDetailsSections::Unfolded unfolded_;
  LineItemCompliancePending pending_;
  DecoratedBox surface_{BoxDecoration{}};
  Gtk::ScrolledWindow scroller_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Button* close_ = nullptr;
  LineItemViewEnvironment environment_;
  platform::CancellationScope scope_;
};

// The read-only details of `item` in a dialog over `context`, 600 × 720 at most and scrolling inside, until it is
// dismissed ("line_item_details_dialog"). Chips are inert without `onCitationTap`.
void showLineItemDetailsDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                               std::shared_ptr<const LineItem> item, LineItemCitationTap onCitationTap = {});

}  // namespace tessarel
