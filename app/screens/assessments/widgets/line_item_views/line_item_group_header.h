#pragma once

#include <gtkmm/eventbox.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_evidence_chips.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_parts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_environment.h"
#include "platform/async/cancellation_scope.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

class DecoratedBox;
class LineItemWidthSwitch;

// What the list passes a group header with its group; the names are the card's. `onToggleExpand` and `onDetails`
// are required; without `onTap` a tap on the header toggles. `trailing` and `reviewButton` are placed, not owned.
struct LineItemGroupHeaderInputs {
  bool isExpanded = false;
  std::function<void()> onToggleExpand;
  std::function<void()> onTap;
  std::optional<double> taxRate;
  std::optional<std::string> taxName;
  int depth = 0;
  LineItemAction onEdit;
  LineItemAction onDelete;
  LineItemAction onCreateChild;
  std::function<void()> onDetails;
  std::optional<bool> selectionState;
  std::function<void(bool)> onSelectionChanged;
  bool isTristate = false;
  Gtk::Widget* trailing = nullptr;
  Gtk::Widget* reviewButton = nullptr;
  bool showMarkup = false;
  bool showCostBeforeMargin = false;
  std::vector<LineItemCitation> citations;
  LineItemCitationTap onCitationTap;
  std::function<void()> onShowAllCitations;
};

// The row view of a group: its name, total with the tax-inclusive figure, the cost per type of its leaf children,
// pricing chips, the weakest evidence and every warning below it, tags and citations, and the group's actions,
// raised through its inputs. Narrow up to 800 px, wide above, chosen from the allocated width; on the depth's
// surface. Made once and rebound as the list recycles it. Main loop only.
class LineItemGroupHeader : public Gtk::EventBox {
 public:
  LineItemGroupHeader();
  ~LineItemGroupHeader() override;
  LineItemGroupHeader(const LineItemGroupHeader&) = delete;
  LineItemGroupHeader& operator=(const LineItemGroupHeader&) = delete;

  void bind(std::shared_ptr<LineItem> item, LineItemGroupHeaderInputs inputs);

  [[nodiscard]] const std::shared_ptr<LineItem>& item() const { return item_; }
  [[nodiscard]] bool wide() const;
  [[nodiscard]] std::string title() const;
  // The texts of the narrow layout's detail line and of the wide layout's chips and price, as shown.
  [[nodiscard]] std::vector<std::string> detailTexts() const;
  [[nodiscard]] const BoxDecoration& surface() const;

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  struct Facts;
  class Narrow;
  class Wide;

  [[nodiscard]] Facts facts();
  void rebind();
  void bindLayout(bool wide);
  void placeHeld(bool wide);
  void choose(const std::string& value);
  void toggle();

  LineItemViewEnvironment environment_;
  std::shared_ptr<LineItem> item_;
  LineItemGroupHeaderInputs inputs_;
  DecoratedBox* surface_;
  Gtk::Box* column_;
  Narrow* narrow_;
  Wide* wide_;
  LineItemWidthSwitch* layouts_;
  bool narrowBound_ = false;
  bool wideBound_ = false;
  LineItemSourceChips* citations_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
