#include "app/services/providers/line_item_display_order.h"

#include <algorithm>

#include "app/services/providers/line_item_tree_helpers.h"

namespace tessarel {

namespace {

// A present value before a missing one; two present ones ascending.
template <class T, class Less>
int comparePresentFirst(const std::optional<T>& a, const std::optional<T>& b, Less less) {
  if (a && b) return less(*a, *b) ? -1 : less(*b, *a) ? 1 : 0;
  if (a) return -1;
  if (b) return 1;
  return 0;
}

}  // namespace

int compareLineItemsForDisplay(const LineItem& a, const LineItem& b) {
  if (const int byKey = comparePresentFirst(a.orderKey, b.orderKey, std::less<>()); byKey != 0) return byKey;
  const auto earlier = [](const DateTime& x, const DateTime& y) {
    return x.microsecondsSinceEpoch() < y.microsecondsSinceEpoch();
  };
  if (const int byDate = comparePresentFirst(a.createdAt, b.createdAt, earlier); byDate != 0) return byDate;
  // Byte order of UTF-8 is code-point order; ids are ASCII, where that is the code-unit order too.
  return lineItemIdOf(a).compare(lineItemIdOf(b));
}

std::vector<std::shared_ptr<LineItem>> sortLineItemsForDisplay(const std::vector<std::shared_ptr<LineItem>>& items) {
  std::vector<std::shared_ptr<LineItem>> sorted = items;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const std::shared_ptr<LineItem>& a, const std::shared_ptr<LineItem>& b) {
                     if (!a || !b) return a != nullptr && b == nullptr;
                     return compareLineItemsForDisplay(*a, *b) < 0;
                   });
  return sorted;
}

}  // namespace tessarel
