#pragma once

#include <gtkmm/eventbox.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_evidence_chips.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_parts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_view.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_environment.h"
#include "platform/async/cancellation_scope.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

class DecoratedBox;
class LineItemWidthSwitch;

// What the list passes a group header with its group: the row inputs (`onToggleExpand` and `onDetails` required;
// without `onTap` a tap on the header toggles) and the row's depth.
struct LineItemGroupHeaderInputs : LineItemRowInputs {
  int depth = 0;
};

// The row view of a group: its name, total with the tax-inclusive figure, the cost per type of its leaf children,
// pricing chips, the weakest evidence and every warning below it, tags and citations, and the group's actions,
// raised through its inputs. Narrow up to 800 px, wide above, chosen from the allocated width; on the depth's
// surface. Made once and rebound as the list recycles it. Main loop only.
class LineItemGroupHeader : public LineItemRowView {
 public:
  LineItemGroupHeader();
  ~LineItemGroupHeader() override;

  void bind(std::shared_ptr<LineItem> item, LineItemGroupHeaderInputs inputs);

  [[nodiscard]] bool wide() const;
  [[nodiscard]] std::string title() const;
  // The texts of the narrow layout's detail line and of the wide layout's chips and price, as shown.
  [[nodiscard]] std::vector<std::string> detailTexts() const;
  [[nodiscard]] const BoxDecoration& surface() const;

 protected:
  [[nodiscard]] const LineItemRowInputs& rowInputs() const override { return inputs_; }
  void rebind() override;
  void bindShown(bool wide) override;
  // Without onTap a tap toggles.
  void tapped() override;

 private:
  struct Facts;
  class Narrow;
  class Wide;

  [[nodiscard]] Facts facts();
  // The narrow or the wide layout, made the first time a width selects it.
  Gtk::Widget& makeLayout(bool wide);
  void placeHeld(bool wide);
  void toggle();

  LineItemGroupHeaderInputs inputs_;
  DecoratedBox* surface_;
  Gtk::Box* column_;
  Narrow* narrow_ = nullptr;
  Wide* wide_ = nullptr;
  LineItemWidthSwitch* layouts_;
  LineItemSourceChips* citations_;
};

}  // namespace tessarel
