/*
 * Picks the line items listed for an image and derives title, counts, sums, tax and unit system
 * from the records. Both totals functions start from totalsOver, so count, cost and tax come out
 * alike on the Details page and the Items tab, and only the before-margin figure and the style
 * differ. The pinned header's height and its change test then read those totals.
 */
#include "app/screens/assessments/details_content_rules.h"

#include <set>

#include "app/services/providers/assessment_detail_state.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_walk.h"
#include "shared/src/models/units.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// The view points into the image's own string, so it must not outlive the image or a change of its
// location.
std::string_view trimmedLocation(const AssessmentImage& image) {
  return image.location ? trimText(std::string_view(*image.location)) : std::string_view();
}

bool onImage(const LineItem& item, const std::set<std::string>& imageIds) {
  return item.assessmentImage && imageIds.contains(item.assessmentImage->id.value_or(""));
}

// The count goes through the whole tree while the cost adds only the items passed in: a group's
// cost already holds its children's, and going deeper would count them twice.
LineItemTotalBarInputs totalsOver(const std::vector<std::shared_ptr<LineItem>>& items, const EffectiveTax& tax,
                                  const LineItemTotalsPreferences& preferences) {
  LineItemTotalBarInputs totals;
  totals.itemCount = countLineItemsRecursive(items);
  totals.total = sumLineItemCosts(items);
  totals.taxRate = tax.rate;
  totals.taxName = tax.name.value_or("GST");
  totals.showMarkup = preferences.showMarkup;
  return totals;
}

}  // namespace

std::vector<std::shared_ptr<LineItem>> visibleLineItemsFor(const std::vector<std::shared_ptr<LineItem>>& roots,
                                                           const std::vector<std::shared_ptr<AssessmentImage>>& images,
                                                           const AssessmentImage& selected) {
  // With a location, `selected` gives only the text to match, and the ids all come from `images`;
  // null entries there are skipped.
  std::set<std::string> imageIds;
  const std::string_view location = trimmedLocation(selected);
  if (location.empty()) {
    imageIds.insert(selected.id.value_or(""));
  } else {
    for (const std::shared_ptr<AssessmentImage>& image : images) {
      if (image && trimmedLocation(*image) == location) imageIds.insert(image->id.value_or(""));
    }
  }
  std::vector<std::shared_ptr<LineItem>> visible;
  // Two passes, so that items on an image come before the unattached ones: roots A (no image) and
  // B (on the image) give B, A. The two conditions exclude each other, so no root is added by both
  // passes.
  for (const std::shared_ptr<LineItem>& item : roots) {
    if (item && onImage(*item, imageIds)) visible.push_back(item);
  }
  for (const std::shared_ptr<LineItem>& item : roots) {
    if (item && !item->assessmentImage && !item->assessmentFile) visible.push_back(item);
  }
  return visible;
}

std::optional<std::string> mainContentTitle(const AssessmentImage& image) {
  if (image.location && !image.location->empty()) return *image.location + " (All items in this location)";
  if (image.name && !image.name->empty()) return image.name;
  if (image.description && !image.description->empty()) return image.description;
  return std::nullopt;
}

// An image without a known status counts as not being analysed.
bool isImageBeingAnalysed(const std::map<std::string, ProcessingStatus>& statuses, const AssessmentImage& image) {
  const auto found = statuses.find(image.id.value_or(""));
  if (found == statuses.end()) return false;
  return isActiveProcessingStatus(found->second);
}

int countLineItemsRecursive(const std::vector<std::shared_ptr<LineItem>>& items) {
  int count = 0;
  walkEachLineItemOnce(items, [&count](const std::shared_ptr<LineItem>&) { ++count; });
  return count;
}

double sumLineItemCosts(const std::vector<std::shared_ptr<LineItem>>& items) {
  // Adds only the items given, without going down to their children; null entries are skipped.
  double sum = 0;
  for (const std::shared_ptr<LineItem>& item : items) {
    if (item) sum += item->cost().value_or(0);
  }
  return sum;
}

std::optional<double> positiveCostBeforeMarginSum(const std::vector<std::shared_ptr<LineItem>>& items) {
  double sum = 0;
  for (const std::shared_ptr<LineItem>& item : items) {
    if (item) sum += item->costBeforeMargin.value_or(0);
  }
  // A sum that is not a number also fails this test and gives none.
  if (sum > 0) return sum;
  return std::nullopt;
}

// Rate and name fall back separately, so they can come from different records: an assessment with
// rate 10 and no name, and a company with 15 and "VAT", give 10 and "VAT". A rate of 0 that is set
// counts as a rate and stops the fallback.
EffectiveTax effectiveTaxFor(const Assessment* assessment, const User* company, const User* user) {
  if (!assessment) return {};
  EffectiveTax tax{assessment->taxRate, assessment->taxName};
  for (const User* fallback : {company, user}) {
    if (!fallback) continue;
    if (!tax.rate) tax.rate = fallback->taxRate;
    if (!tax.name) tax.name = fallback->taxName;
  }
  return tax;
}

std::optional<std::string> effectiveUnitSystemFor(const Assessment* assessment, const User* user) {
  if (!assessment) return resolveAssessmentUnitSystem(std::nullopt, user);
  // Borrows the assessment's string instead of copying it.
  const auto view = [](const std::optional<std::string>& text) -> std::optional<std::string_view> {
    if (text) return std::string_view(*text);
    return std::nullopt;
  };
  return resolveAssessmentUnitSystem(view(assessment->country), user, view(assessment->unitSystem));
}

bool mainContentTableMode(bool editable, LineItemDisplayMode mode) {
  return editable && mode == LineItemDisplayMode::table;
}

bool mobileItemsTableMode(bool isSnapshot, LineItemDisplayMode mode) {
  return !isSnapshot && mode == LineItemDisplayMode::table;
}

bool mainContentShowsTotalBar(bool isMobile, bool visibleEmpty, bool tableMode) {
  return !isMobile && !visibleEmpty && !tableMode;
}

LineItemTotalBarInputs mainContentTotals(const std::vector<std::shared_ptr<LineItem>>& visible, const EffectiveTax& tax,
                                         const LineItemTotalsPreferences& preferences) {
  LineItemTotalBarInputs totals = totalsOver(visible, tax, preferences);
  // With the preference off the figure stays unset, which pinnedTotalsHeaderHeight and the change
  // test read as no figure.
  if (preferences.showPreMarginCost) totals.beforeMarginTotal = positiveCostBeforeMarginSum(visible);
  totals.style = LineItemTotalBarStyle::full;
  return totals;
}

LineItemTotalBarInputs mobileItemsTotals(const std::vector<std::shared_ptr<LineItem>>& roots,
                                         std::optional<double> treeBeforeMargin, const EffectiveTax& tax,
                                         const LineItemTotalsPreferences& preferences) {
  LineItemTotalBarInputs totals = totalsOver(roots, tax, preferences);
  if (preferences.showPreMarginCost) {
    // A tree total of 120 is taken even when the roots add up to 80; a total of 0 or none falls
    // back to the roots' sum.
    totals.beforeMarginTotal =
        treeBeforeMargin && *treeBeforeMargin > 0 ? treeBeforeMargin : positiveCostBeforeMarginSum(roots);
  }
  totals.style = LineItemTotalBarStyle::compact;
  return totals;
}

// Depends only on `beforeMarginTotal`, which pinnedTotalsHeaderChanged compares too, so a new
// height always comes with a reported change.
int pinnedTotalsHeaderHeight(const LineItemTotalBarInputs& totals) { return totals.beforeMarginTotal ? 60 : 46; }

bool pinnedTotalsHeaderChanged(const LineItemTotalBarInputs& before, const LineItemTotalBarInputs& next) {
  // `==` on the doubles: a total that is not a number never equals itself.
  return before.itemCount != next.itemCount || !(before.total == next.total) || before.taxRate != next.taxRate ||
         before.taxName != next.taxName || before.beforeMarginTotal != next.beforeMarginTotal ||
         before.showMarkup != next.showMarkup;
}

// The type alone decides which object counts: lineItem without a line item gives the empty
// selection even while a damage item is set.
SelectionState detailsPanelSelection(SelectionType type, const std::shared_ptr<LineItem>& lineItem,
                                     const std::shared_ptr<DamageItem>& selectedDamageItem) {
  if (type == SelectionType::lineItem && lineItem) return SelectionState::ofLineItem(lineItem);
  if (type == SelectionType::damageItem && selectedDamageItem) return SelectionState::ofDamageItem(selectedDamageItem);
  return SelectionState::empty();
}

}  // namespace tessarel
