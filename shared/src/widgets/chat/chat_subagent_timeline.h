#pragma once

#include <gtkmm/box.h>

#include <vector>

#include "shared/src/models/chat/part.h"

namespace tessarel {

// A sub-agent's parts in order, set off by a thin rule on the left: each its state icon, its title and, when there
// is one, its preview. Shows nothing without parts. Named "chat_subagent_timeline"; each part "subagent_part_<id>".
// Main loop only.
class ChatSubagentTimeline : public Gtk::Box {
 public:
  explicit ChatSubagentTimeline(const std::vector<Part>& parts);
};

}  // namespace tessarel
