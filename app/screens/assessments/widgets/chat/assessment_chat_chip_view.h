#pragma once

#include <functional>

#include "app/services/chat/assessment_chat_chips.h"

namespace Gtk {
class Widget;
}  // namespace Gtk

namespace tessarel {

// One context chip as a pill (buildChatContextPill): the kind's icon, the label (the whole label as the tooltip),
// and a remove icon ("Remove from context") that calls `onRemove`. Made with Gtk::manage
// for the caller to adopt; widget name "assessment_chat_chip_<kind>", its remove button "..._remove".
[[nodiscard]] Gtk::Widget* buildAssessmentChatChipView(const AssessmentChatChip& chip, std::function<void()> onRemove);

}  // namespace tessarel
