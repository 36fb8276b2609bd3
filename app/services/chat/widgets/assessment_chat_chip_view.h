#pragma once

#include <functional>

#include "app/services/chat/assessment_chat_chips.h"

namespace Gtk {
class Widget;
}  // namespace Gtk

namespace tessarel {

inline constexpr int kAssessmentChatChipLabelWidth = 220;

// One context chip as a pill: the kind's icon, the label on one line ellipsised at 220 logical pixels (the whole
// label as the tooltip), and a remove icon ("Remove from context") that calls `onRemove`. Made with Gtk::manage
// for the caller to adopt; widget name "assessment_chat_chip_<kind>", its remove button "..._remove".
[[nodiscard]] Gtk::Widget* buildAssessmentChatChipView(const AssessmentChatChip& chip, std::function<void()> onRemove);

}  // namespace tessarel
