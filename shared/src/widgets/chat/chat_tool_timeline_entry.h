#pragma once

#include <optional>

#include "shared/src/models/chat/part.h"
#include "shared/src/widgets/chat/chat_timeline_row.h"

namespace tessarel {

// One tool call of the agent: its state icon, title, detail and duration, and when opened a bounded preview of its
// result with, for stored output, the note that the full output can be read; the preview is built when the entry
// opens, so that the many shut entries of a long transcript cost only their header. Starts open when the call had
// failed when first shown; later updates change its texts but leave opening and closing to the user. Named
// "chat_tool_timeline_entry". Main loop only.
class ChatToolTimelineEntry : public ChatTimelineRow {
 public:
  // A part without tool data shows an empty, hidden row.
  explicit ChatToolTimelineEntry(const Part& part);

  void setPart(const Part& part);
  [[nodiscard]] bool failed() const { return failed_; }
  [[nodiscard]] bool showsStoredOutputNote() const { return storedNote_; }

 protected:
  void opening() override;

 private:
  void buildContent();

  std::optional<ToolPartData> tool_;
  bool failed_ = false;
  bool storedNote_ = false;
  bool contentBuilt_ = false;
};

}  // namespace tessarel
