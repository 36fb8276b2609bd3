/*
 * Maps an item type to its label, badge colour and icon name, and a tree depth to an accent colour
 * and a tinted surface. The type switches share one fallback, the values of MATERIAL. For depth,
 * depthSurface takes its accent from depthAccent, which picks from the five colours of
 * depthColors. Nothing is kept between calls, so a colour follows the theme passed in.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_type_style.h"

namespace tessarel::LineItemsComponents {

// The returned views point at string literals, so a caller may keep them without a copy.
std::string_view typeLabel(LineItemType type) {
  switch (type) {
    case LineItemType::SOQ:
      return "SOQ";
    case LineItemType::MATERIAL:
      return "Material";
    case LineItemType::PRODUCT:
      return "Product";
    case LineItemType::LABOUR:
      return "Labour";
    case LineItemType::EQUIPMENT:
      return "Equipment";
    case LineItemType::SUBCONTRACT:
      return "Subcontract";
    case LineItemType::OVERHEAD:
      return "Overhead";
    case LineItemType::SITESERVICE:
      return "Site Service";
    case LineItemType::GROUP:
      return "Group";
    case LineItemType::EPIC:
      return "Epic";
    case LineItemType::SPRINT:
      return "Sprint";
    case LineItemType::STORY:
      return "Story";
    case LineItemType::TASK:
      return "Task";
    case LineItemType::BUG:
      return "Bug";
    case LineItemType::FEATURE:
      return "Feature";
    case LineItemType::MILESTONE:
      return "Milestone";
  }
  // Reached only by a value outside the cases above.
  return "Material";
}

// The inner view borrows from wireValue for the length of the call, while the result refers to a
// literal and outlives it.
std::string_view typeLabelOf(const std::optional<std::string>& wireValue) {
  return typeLabel(LineItemType::fromString(wireValue ? std::optional<std::string_view>(*wireValue) : std::nullopt));
}

// Some types share a colour, such as LABOUR and TASK with blue, so the colour alone does not tell
// the type.
Color typeColor(const ThemeData& theme, LineItemType type) {
  const AppSemanticColors palette = semanticColors(theme);
  switch (type) {
    case LineItemType::SOQ:
    case LineItemType::SPRINT:
      return palette.emerald;
    case LineItemType::MATERIAL:
      return palette.typeGeneralWork;
    case LineItemType::PRODUCT:
    case LineItemType::FEATURE:
    case LineItemType::MILESTONE:
      return palette.amber;
    case LineItemType::LABOUR:
    case LineItemType::TASK:
      return palette.blue;
    case LineItemType::EQUIPMENT:
      return palette.orange;
    case LineItemType::SUBCONTRACT:
      return palette.violet;
    case LineItemType::OVERHEAD:
      return palette.typeProjectManagement;
    case LineItemType::SITESERVICE:
      return palette.typeTender;
    case LineItemType::GROUP:
      return theme.colorScheme.primary;
    case LineItemType::EPIC:
      return palette.indigo;
    case LineItemType::STORY:
      return AppSemanticColors::kChartCyan;
    case LineItemType::BUG:
      return palette.red;
  }
  return palette.typeGeneralWork;
}

std::string_view typeIconName(LineItemType type) {
  switch (type) {
    case LineItemType::SOQ:
      return "format_list_numbered";
    case LineItemType::MATERIAL:
      return "inventory_2";
    case LineItemType::PRODUCT:
      return "shopping_bag";
    case LineItemType::LABOUR:
    case LineItemType::TASK:
      return "engineering";
    case LineItemType::EQUIPMENT:
      return "construction";
    case LineItemType::SUBCONTRACT:
      return "handshake";
    case LineItemType::OVERHEAD:
      return "account_balance";
    case LineItemType::SITESERVICE:
      return "home_repair_service";
    case LineItemType::GROUP:
      return "folder";
    case LineItemType::EPIC:
      return "auto_awesome";
    case LineItemType::SPRINT:
      return "directions_run";
    case LineItemType::STORY:
      return "menu_book";
    case LineItemType::BUG:
      return "bug_report";
    case LineItemType::FEATURE:
      return "star";
    case LineItemType::MILESTONE:
      return "flag";
  }
  return "inventory_2";
}

std::array<Color, 5> depthColors(const ThemeData& theme) {
  const auto chart = semanticColors(theme).chartCategorical();
  // Index 5 is read, so the chart palette needs at least six entries.
  return {chart[2], chart[0], chart[1], chart[5], chart[3]};
}

Color depthAccent(const ThemeData& theme, int depth) {
  const auto colors = depthColors(theme);
  const int count = static_cast<int>(colors.size());
  // In C++ the remainder keeps the sign of depth, so count is added before the second modulo:
  // depth 7 gives 2, and depth -1 gives -1, then 4, the last colour.
  return colors[((depth % count) + count) % count];
}

BoxDecoration depthSurface(const ThemeData& theme, int depth) {
  // The style matters only in the dark: a dark material theme keeps the 0.08 fill of the light
  // ones.
  const bool strong = theme.brightness == Brightness::dark && theme.style != AppStyle::material;
  return dec(theme).tintedSurface(depthAccent(theme, depth),
                                  TintedSurfaceOptions{.borderAlpha = 0.25, .fillAlpha = strong ? 0.36 : 0.08});
}

}  // namespace tessarel::LineItemsComponents
