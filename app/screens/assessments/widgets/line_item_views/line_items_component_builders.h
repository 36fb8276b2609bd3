#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/screens/assessments/widgets/line_item_views/line_item_chip.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_confidence_bar.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_detail_chips.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_display_texts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_price_views.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_controls.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_tree_parts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_uid_label.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_data.h"

// The builders every line-item view shares, for views that show one of them once: each returns a new managed view
// bound with its values. Rows that the list recycles hold the same view classes and rebind them instead. Where the
// currency symbol matters, `context` is the widget the view will sit under (its nearest CurrencyScope, "$" outside
// one).
namespace tessarel::LineItemsComponents {

struct CostTextOptions {
  std::string label;  // before the symbol, "inc GST "
  int maxLines = 1;
  bool ellipsize = true;
  double xalign = 0;
};

[[nodiscard]] Gtk::Label* costText(Gtk::Widget& context, const TextStyle& style, Color color, double amount,
                                   const CostTextOptions& options = {});
[[nodiscard]] LineItemChip* buildCostBadge(Gtk::Widget& context, const ThemeData& theme, double amount);
[[nodiscard]] LineItemChip* buildMarginChip(const ThemeData& theme, bool showMarkup, double margin);
// With `themeColours` the level colours come from the theme, else fixed red, orange and green.
[[nodiscard]] LineItemConfidenceBar* buildConfidenceBar(const ThemeData& theme, double confidence,
                                                        bool themeColours = false);
[[nodiscard]] LineItemChip* buildWarningTag(const ThemeData& theme, const std::string& message, bool compact = false,
                                            int warningCount = 1);
[[nodiscard]] LineItemChip* buildTypeBadge(const ThemeData& theme, const std::optional<std::string>& wireValue);
[[nodiscard]] LineItemGstPricing* buildGstPricingLayout(Gtk::Widget& context, const std::string& taxName,
                                                        const ThemeData& theme, double total, double taxRate);
[[nodiscard]] LineItemCostBreakdownRow* buildCostBreakdownRow(Gtk::Widget& context, const CostBreakdown& breakdown,
                                                              const ThemeData& theme);
[[nodiscard]] LineItemUidLabel* buildUidLabel(const std::string& id, const ThemeData& theme);
[[nodiscard]] LineItemUidAndModifiedByRow* buildUidAndModifiedByRow(const std::string& id, const LineItem& item,
                                                                    const ThemeData& theme);
[[nodiscard]] LineItemDetailChips* buildDetailChips(const LineItem& item, const DetailChipFlags& flags,
                                                    const ThemeData& theme);
[[nodiscard]] LineItemChip* buildInfoChip(const std::string& icon, const std::string& label, const ThemeData& theme,
                                          const std::string& value);
// "Edit line item" when `onEdit` is given, "Cost explanation" when the item has one, "Delete item" when `onDelete`
// is given.
[[nodiscard]] LineItemRowActionButtons* buildActionButtons(
    const std::shared_ptr<LineItem>& item, std::function<void(const std::shared_ptr<LineItem>&)> onDelete,
    std::function<void(const std::shared_ptr<LineItem>&)> onEdit, std::function<void()> onCostExplanation,
    const ThemeData& theme);
[[nodiscard]] LineItemParentIndicator* buildParentIndicator(const ThemeData& theme, int childCount);
[[nodiscard]] LineItemChip* buildDependencyBadge(const ThemeData& theme, int dependencyCount);
[[nodiscard]] LineItemChip* buildLocationBadge(const std::string& location, const ThemeData& theme,
                                               std::optional<Color> accentColor = std::nullopt);
[[nodiscard]] LineItemTreeConnector* buildTreeConnector(const ThemeData& theme);

}  // namespace tessarel::LineItemsComponents
