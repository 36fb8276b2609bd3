/*
 * Finds which tags and warnings a forest of items carries and narrows the forest to what matches.
 * Collecting and counting tags both pass a visitor to one shared walk, while the warning functions
 * look at the given roots and leave the descent to lineItemHasWarningRecursive, and the tag filter
 * leaves it to filterLineItemTree. Tag texts are cached under views of the items' own strings, so
 * the items must stay unchanged while a call runs. The label and bounds functions depend on their
 * arguments alone.
 */
#include "app/services/line_items/line_item_list_filters.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "app/services/line_items/line_item_tree_filter.h"
#include "app/services/providers/line_item_tree_helpers.h"

namespace tessarel {

namespace {

using Items = std::vector<std::shared_ptr<LineItem>>;

// Items before their children, each id once.
template <class Visit>
void walkChildren(const Items& items, std::unordered_set<std::string_view>& visited, Visit& visit) {
  for (const auto& item : items) {
    // The id is recorded before the children are walked, which is what ends the recursion when an
    // item turns up below itself. A second item with a known id is skipped together with its
    // children.
    if (!item || !visited.insert(lineItemIdOf(*item)).second) continue;
    visit(*item);
    walkChildren(item->childLineItems, visited, visit);
  }
}

// Tag texts repeat across a tree (a trade, a work category): each distinct text is parsed once per call.
class TagTexts {
 public:
  // The item's tags, and whether its text is met for the first time.
  std::pair<const std::vector<LineItemTag>&, bool> of(const LineItem& item) {
    // Static because the pair hands out a reference that must outlive this call.
    static const std::vector<LineItemTag> kNone;
    if (!item.tags) return {kNone, false};
    // Growing the map does not move its elements, so references returned for earlier texts stay
    // valid.
    auto [entry, first] = parsed_.try_emplace(*item.tags);
    if (first) entry->second = parseLineItemTags(item.tags);
    return {entry->second, first};
  }

 private:
  std::unordered_map<std::string_view, std::vector<LineItemTag>> parsed_;
};

// The first test settles every mixed pair, so once a.category is set below it, b.category is set
// too.
bool tagBefore(const LineItemTag& a, const LineItemTag& b) {
  if ((a.category != nullptr) != (b.category != nullptr)) return a.category != nullptr;
  if (a.category && a.category->group != b.category->group) return a.category->group < b.category->group;
  return a.label < b.label;
}

}  // namespace

std::vector<LineItemTag> presentLineItemTags(const Items& roots) {
  std::vector<LineItemTag> tags;
  std::unordered_set<std::string> seenKeys;
  std::unordered_set<std::string_view> visited;
  TagTexts texts;
  auto collect = [&](const LineItem& item) {
    const auto [parsed, first] = texts.of(item);
    if (!first) return;  // a text met before added its tags then
    for (const LineItemTag& tag : parsed) {
      // Different texts can share a key, so new texts still need this check.
      if (seenKeys.insert(tag.key).second) tags.push_back(tag);
    }
  };
  walkChildren(roots, visited, collect);
  std::stable_sort(tags.begin(), tags.end(), tagBefore);
  return tags;
}

std::map<std::string, int, std::less<>> lineItemTagCounts(const Items& roots) {
  // Counted per distinct text first, each text's tags then taking its count.
  std::unordered_map<std::string_view, int> perText;
  std::unordered_set<std::string_view> visited;
  auto count = [&](const LineItem& item) {
    if (item.tags) ++perText[*item.tags];
  };
  walkChildren(roots, visited, count);
  std::map<std::string, int, std::less<>> counts;
  for (const auto& [text, times] : perText) {
    // Three items with one text that holds keys a and b add 3 to both counts for a single parse.
    for (const LineItemTag& tag : parseLineItemTags(std::string(text))) counts[tag.key] += times;
  }
  return counts;
}

bool anyLineItemHasWarning(const Items& items) {
  return std::any_of(items.begin(), items.end(),
                     [](const auto& item) { return item && lineItemHasWarningRecursive(*item); });
}

Items applyLineItemWarningFilter(const Items& roots, bool showWarningsOnly) {
  if (!showWarningsOnly) return roots;
  Items kept;
  std::copy_if(roots.begin(), roots.end(), std::back_inserter(kept),
               [](const auto& item) { return item && lineItemHasWarningRecursive(*item); });
  return kept;
}

Items applyLineItemTagFilter(const Items& roots, const std::vector<std::string>& selectedKeys) {
  if (selectedKeys.empty()) return roots;
  std::unordered_set<std::string> keys(selectedKeys.begin(), selectedKeys.end());
  // Each distinct tag text is parsed and matched once, however often the filter asks.
  std::unordered_map<std::string_view, bool> matches;
  return filterLineItemTree(roots, [&](const LineItem& item) {
    if (!item.tags) return false;
    // The false only holds the place until the parse below; one selected key among the tags is
    // enough for a match.
    auto [entry, inserted] = matches.try_emplace(*item.tags, false);
    if (inserted) {
      const std::vector<LineItemTag> tags = parseLineItemTags(item.tags);
      entry->second = std::any_of(tags.begin(), tags.end(), [&](const auto& tag) { return keys.contains(tag.key); });
    }
    return entry->second;
  });
}

std::string lineItemTagFilterLabel(std::size_t selectedCount) {
  return selectedCount == 0 ? "Tags" : "Tags (" + std::to_string(selectedCount) + ")";
}

std::string lineItemTagPickerApplyLabel(std::size_t pendingCount) {
  return pendingCount == 0 ? "Apply" : "Apply (" + std::to_string(pendingCount) + ")";
}

std::string lineItemTagChipLabel(const LineItemTag& tag, int count) { return tag.label + "  " + std::to_string(count); }

LineItemTagPickerBounds lineItemTagPickerBounds(int screenWidth, int screenHeight) {
  // A 360 x 640 screen gives inset 12 and at most 336 x 616; 1280 x 800 gives inset 32 and 680 x
  // 720. A width of exactly 600 already counts as wide, and tiny screens stop at 0 instead of
  // going negative.
  const bool narrow = screenWidth < 600;
  return {narrow ? 12 : 32, std::max(0, std::min(screenWidth - (narrow ? 24 : 64), 680)),
          std::max(0, screenHeight - (narrow ? 24 : 80))};
}

}  // namespace tessarel
