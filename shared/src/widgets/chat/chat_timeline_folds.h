#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/src/models/chat/part.h"
#include "shared/src/widgets/chat/chat_timeline_row.h"

namespace Gtk {
class Label;
}

namespace tessarel {

// The collapsible rows around single tool entries, all collapsed when first shown. Main loop only.

// Finished tool calls behind "Completed N tool calls" and their total duration; one entry per call inside, named
// "chat_tool_timeline_entry_<call id>". Named "chat_tool_timeline_fold".
class ChatToolTimelineFold : public ChatTimelineRow {
 public:
  explicit ChatToolTimelineFold(const std::vector<Part>& parts);
  void setParts(const std::vector<Part>& parts);
};

// A run of work steps behind its summary ("1 thinking step · 3 tool calls"); the caller fills content(). Named
// "chat_process_fold".
class ChatProcessFold : public ChatTimelineRow {
 public:
  ChatProcessFold(std::int64_t thinkingSteps, std::int64_t toolCalls, std::int64_t durationMs);
  void setSummary(std::int64_t thinkingSteps, std::int64_t toolCalls, std::int64_t durationMs);
};

// One reasoning step: "Thinking" over its first 160 code points, the whole text inside. Named
// "chat_reasoning_timeline_entry".
class ChatReasoningTimelineEntry : public ChatTimelineRow {
 public:
  explicit ChatReasoningTimelineEntry(const std::string& text);
  void setText(const std::string& text);

 private:
  Gtk::Label* whole_ = nullptr;
};

}  // namespace tessarel
