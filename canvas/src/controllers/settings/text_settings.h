#pragma once

#include <memory>

#include "canvas/src/controllers/helpers/focus_node.h"
#include "shared/src/theme/text_style.h"

namespace tessarel {

struct TextSettings {
  // What a text receives when its editing is completed.
  TextStyle textStyle;
  // The focus the text editor's field takes; without one the editor makes its own. The node belongs to whoever
  // made it, who keeps it alive while these settings are in use.
  std::shared_ptr<FocusNode> focusNode;
};

}  // namespace tessarel
