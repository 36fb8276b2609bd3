#pragma once

#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_chip.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_display_texts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_wrap_row.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

// The classic card's wrapping row of info chips (12 px apart, 6 px between lines): "Qty", "Unit", "Type", "Margin"
// and "Markup" as the flags and the item allow (LineItemsComponents::detailChips).
class LineItemDetailChips : public LineItemWrapRow {
 public:
  LineItemDetailChips();

  void bind(const LineItem& item, const LineItemsComponents::DetailChipFlags& flags, const ThemeData& theme);
  [[nodiscard]] std::vector<std::string> texts() const;

 private:
  std::vector<LineItemChip*> chips_;
};

}  // namespace tessarel
