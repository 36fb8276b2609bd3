/*
 * Gives issue types their colour, icon and label. Colour and icon are looked up by type name in
 * one table, with a shared fallback for names it lacks, while the label comes from the enum
 * through a switch. Nothing here holds state.
 */
#include "hub/widgets/issue_type_style.h"

namespace cadix {
namespace {

struct TypeLook {
  std::string_view name;
  std::uint32_t color;
  const char* icon;
};

// "flag_outlined", "book_outlined", "bug_report_outlined" and "star_outline" of the design are no ligatures of the
// chrome's icon font; their plain forms draw.
constexpr TypeLook kLooks[] = {
    {"EPIC", 0xFF7C3AED, "auto_awesome"}, {"SPRINT", 0xFF059669, "flag"},         {"STORY", 0xFF2563EB, "book"},
    {"BUG", 0xFFDC2626, "bug_report"},    {"FEATURE", 0xFF0891B2, "star_border"},
};
// Used for names outside the table, "TASK" among them: it gets this grey and the blank check box.
constexpr std::uint32_t kOtherColor = 0xFF6B7280;
constexpr const char* kOtherIcon = "check_box_outline_blank";

// Compares exactly, case included, and returns null when nothing matches, so callers must test the
// result. A found pointer stays valid, as the table is static.
const TypeLook* lookOf(std::string_view typeName) {
  for (const TypeLook& look : kLooks) {
    if (look.name == typeName) return &look;
  }
  return nullptr;
}

}  // namespace

tessarel::Color IssueTypeStyle::colorFor(std::string_view typeName) {
  const TypeLook* look = lookOf(typeName);
  return tessarel::Color{look ? look->color : kOtherColor};
}

std::string IssueTypeStyle::iconFor(std::string_view typeName) {
  const TypeLook* look = lookOf(typeName);
  return look ? look->icon : kOtherIcon;
}

std::string IssueTypeStyle::labelFor(tessarel::LineItemType type) {
  using T = tessarel::LineItemType;
  // Has no default, so a compiler can warn when a new enumerator lacks a label. A value outside
  // the enumerators falls through to "Task".
  switch (type) {
    case T::SOQ:
      return "SOQ";
    case T::MATERIAL:
      return "Material";
    case T::PRODUCT:
      return "Product";
    case T::LABOUR:
      return "Labour";
    case T::EQUIPMENT:
      return "Equipment";
    case T::SUBCONTRACT:
      return "Subcontract";
    case T::OVERHEAD:
      return "Overhead";
    case T::SITESERVICE:
      return "Site Service";
    case T::GROUP:
      return "Group";
    case T::EPIC:
      return "Epic";
    case T::SPRINT:
      return "Sprint";
    case T::STORY:
      return "Story";
    case T::TASK:
      return "Task";
    case T::BUG:
      return "Bug";
    case T::FEATURE:
      return "Feature";
    case T::MILESTONE:
      return "Milestone";
  }
  return "Task";
}

}  // namespace cadix
