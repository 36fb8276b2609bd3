/*
 * Turns a context chip into a pill by mapping its kind to a widget name suffix and an icon, and
 * leaves the layout and the remove button to buildChatContextPill.
 */
#include "app/screens/assessments/widgets/chat/assessment_chat_chip_view.h"

#include <string>
#include <utility>

#include "app/widgets/chat/chat_context_pill.h"

namespace tessarel {
namespace {

// The result becomes part of the widget name and is not always the enumerator's spelling:
// lineItems gives "assessment_chat_chip_line_items", summaryBlock ends in "summary". Changing one
// breaks lookups by name.
const char* kindName(AssessmentChatChipKind kind) {
  switch (kind) {
    case AssessmentChatChipKind::image:
      return "image";
    case AssessmentChatChipKind::file:
      return "file";
    case AssessmentChatChipKind::summaryBlock:
      return "summary";
    case AssessmentChatChipKind::lineItems:
      return "line_items";
  }
  // Reached only by a value outside the enumerators. With no default case, the compiler can warn
  // when a new kind is not handled.
  return "image";
}

const char* kindIcon(AssessmentChatChipKind kind) {
  switch (kind) {
    case AssessmentChatChipKind::image:
      return "image-x-generic-symbolic";
    case AssessmentChatChipKind::file:
      return "text-x-generic-symbolic";
    case AssessmentChatChipKind::summaryBlock:
      return "format-justify-left-symbolic";
    case AssessmentChatChipKind::lineItems:
      return "view-list-symbolic";
  }
  // The same fallback as in kindName, so name and icon still agree on an unknown kind.
  return "image-x-generic-symbolic";
}

}  // namespace

Gtk::Widget* buildAssessmentChatChipView(const AssessmentChatChip& chip, std::function<void()> onRemove) {
  return buildChatContextPill({.name = std::string("assessment_chat_chip_") + kindName(chip.kind),
                               .iconName = kindIcon(chip.kind),
                               .label = chip.label,
                               .tooltip = chip.label,
                               .removeTooltip = "Remove from context",
                               .onRemove = std::move(onRemove)});
}

}  // namespace tessarel
