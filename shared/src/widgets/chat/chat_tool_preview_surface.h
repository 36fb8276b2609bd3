#pragma once

#include <gtkmm/box.h>

#include "shared/src/widgets/chat/state/chat_tool_timeline_rules.h"

namespace tessarel {

// A tool result's preview as its kind asks: a diff's lines in their colours, shell or JSON in a code box, an error
// in a code box tinted with the failure colour, plain text muted (in the failure colour when the call failed). All
// selectable. Named "chat_tool_preview"; a diff's lines "chat_diff_line_<n>". Main loop only.
class ChatToolPreviewSurface : public Gtk::Box {
 public:
  ChatToolPreviewSurface(ToolPreview preview, bool failed);

  [[nodiscard]] const ToolPreview& preview() const { return preview_; }

 private:
  ToolPreview preview_;
};

}  // namespace tessarel
