#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/screens/assessments/selection_state.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_total_bar.h"
#include "app/services/providers/line_item_display_preferences.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {

class Assessment;
class AssessmentImage;
class DamageItem;
class LineItem;
class User;

// The decisions of the Details page and the mobile Items tab, kept apart from their widgets so that tables check
// them. None of them changes the records or keeps anything between calls.

// The header's title when the image gives none.
inline constexpr std::string_view kSelectedImageTitle = "Selected Image";

// The top-level items the Details page lists for `selected`, in the tree's order: with a location (trimmed, not
// empty) the items on any image of that location, else the items on `selected`; then the items on neither an image
// nor a file. An item on a file only is never listed.
[[nodiscard]] std::vector<std::shared_ptr<LineItem>> visibleLineItemsFor(
    const std::vector<std::shared_ptr<LineItem>>& roots, const std::vector<std::shared_ptr<AssessmentImage>>& images,
    const AssessmentImage& selected);

// "<location> (All items in this location)" for a location that is not empty (as stored), else the name, else the
// description; none when the image has none of them.
[[nodiscard]] std::optional<std::string> mainContentTitle(const AssessmentImage& image);

// The image's last known status is QUEUED, IN_PROGRESS or IN_PREPROCESSING.
[[nodiscard]] bool isImageBeingAnalysed(const std::map<std::string, ProcessingStatus>& statuses,
                                        const AssessmentImage& image);

// Every item counts 1, with its children and its dependency items to any depth; an item reached twice through a
// cycle counts once.
[[nodiscard]] int countLineItemsRecursive(const std::vector<std::shared_ptr<LineItem>>& items);

// The sum of the items' costs (a group's is its children's), a missing cost counting 0.
[[nodiscard]] double sumLineItemCosts(const std::vector<std::shared_ptr<LineItem>>& items);

// The sum of the items' `costBeforeMargin` (missing counts 0) when it is greater than 0, else none.
[[nodiscard]] std::optional<double> positiveCostBeforeMarginSum(const std::vector<std::shared_ptr<LineItem>>& items);

// The tax of an assessment: each of rate and name from the assessment, else the company, else the signed-in user.
// None of both without an assessment.
struct EffectiveTax {
  std::optional<double> rate;
  std::optional<std::string> name;

  friend bool operator==(const EffectiveTax&, const EffectiveTax&) = default;
};
[[nodiscard]] EffectiveTax effectiveTaxFor(const Assessment* assessment, const User* company, const User* user);

// "imperial" or "metric": the assessment's own system, else its country ("US", "LR" and "MM" imperial), else the
// user's country, else their company's; none when nothing decides. Without an assessment only the user's count.
[[nodiscard]] std::optional<std::string> effectiveUnitSystemFor(const Assessment* assessment, const User* user);

// The Details page lists a table only for an editable list whose display mode is table.
[[nodiscard]] bool mainContentTableMode(bool editable, LineItemDisplayMode mode);
// The Items tab lists a table outside a snapshot whose display mode is table.
[[nodiscard]] bool mobileItemsTableMode(bool isSnapshot, LineItemDisplayMode mode);

// The Details page's sticky bar: not on a mobile width, not for an empty list, not in table mode.
[[nodiscard]] bool mainContentShowsTotalBar(bool isMobile, bool visibleEmpty, bool tableMode);

// The display preferences the totals read.
struct LineItemTotalsPreferences {
  bool showPreMarginCost = true;
  bool showMarkup = false;
};

// The Details page's sticky bar (full style) over the visible items: the recursive count, their costs, the tax with
// "GST" for no name, the before-margin sum only above 0 and with the preference on.
[[nodiscard]] LineItemTotalBarInputs mainContentTotals(const std::vector<std::shared_ptr<LineItem>>& visible,
                                                       const EffectiveTax& tax,
                                                       const LineItemTotalsPreferences& preferences);

// The Items tab's pinned header (compact style) over the tree's top-level items: as the Details bar, but the
// before-margin figure is the tree's total when that is above 0 (`treeBeforeMargin`, none while the tree has no
// data), else the items' sum above 0.
[[nodiscard]] LineItemTotalBarInputs mobileItemsTotals(const std::vector<std::shared_ptr<LineItem>>& roots,
                                                       std::optional<double> treeBeforeMargin, const EffectiveTax& tax,
                                                       const LineItemTotalsPreferences& preferences);

// 46 without a before-margin figure, 60 with one.
[[nodiscard]] int pinnedTotalsHeaderHeight(const LineItemTotalBarInputs& totals);

// Whether the pinned header must be rebuilt: any figure differs, totals compared as numbers (so one that is not a
// number always differs).
[[nodiscard]] bool pinnedTotalsHeaderChanged(const LineItemTotalBarInputs& before, const LineItemTotalBarInputs& next);

// What the details panel shows: the line item while the type is lineItem and one is set; the selected damage item
// while the type is damageItem and the state has one; else nothing (and then no panel).
[[nodiscard]] SelectionState detailsPanelSelection(SelectionType type, const std::shared_ptr<LineItem>& lineItem,
                                                   const std::shared_ptr<DamageItem>& selectedDamageItem);

}  // namespace tessarel
