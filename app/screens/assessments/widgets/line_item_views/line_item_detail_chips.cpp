/*
 * Shows an item's details as a row of chips whose widgets are reused from one bind() to the next.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_detail_chips.h"

#include "app/screens/assessments/widgets/line_item_views/line_item_chip_looks.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"

namespace tessarel {

LineItemDetailChips::LineItemDetailChips() : LineItemWrapRow(12, 6) { sealLineItemView(*this); }

void LineItemDetailChips::bind(const LineItem& item, const LineItemsComponents::DetailChipFlags& flags,
                               const ThemeData& theme) {
  const std::vector<LineItemsComponents::DetailChip> entries = LineItemsComponents::detailChips(item, flags);
  // The pool grows but does not shrink. Binding five entries and then three leaves the last two
  // chips hidden with their old texts, so texts() has to skip hidden chips.
  while (chips_.size() < entries.size()) {
    auto* chip = Gtk::make_managed<LineItemChip>();
    append(*chip);
    chips_.push_back(chip);
  }
  for (std::size_t i = 0; i < chips_.size(); ++i) {
    chips_[i]->set_visible(i < entries.size());
    if (i < entries.size()) {
      chips_[i]->bind(LineItemsComponents::infoChipLook(theme, entries[i].icon, entries[i].label, entries[i].value));
    }
  }
  // With no entries the row hides itself too, so it takes up no space.
  set_visible(!entries.empty());
}

std::vector<std::string> LineItemDetailChips::texts() const {
  std::vector<std::string> texts;
  for (const LineItemChip* chip : chips_) {
    if (chip->get_visible()) texts.push_back(chip->text());
  }
  return texts;
}

}  // namespace tessarel
