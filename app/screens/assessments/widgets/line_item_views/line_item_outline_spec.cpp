/*
 * Works out which nodes start open; with expandAllByDefault the parents' ids are taken and the
 * selection is not looked at.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_outline_spec.h"

namespace tessarel {

std::unordered_set<std::string> initialOutlineExpandedIds(const LineItemOutlineSpec& spec) {
  if (spec.expandAllByDefault) {
    const std::vector<std::string> parents = outlineExpandLevels(spec.nodes).allParentIds();
    return {parents.begin(), parents.end()};
  }
  if (!spec.selectedId) return {};
  return outlineAncestorIds(spec.nodes, *spec.selectedId).value_or(std::unordered_set<std::string>());
}

}  // namespace tessarel
