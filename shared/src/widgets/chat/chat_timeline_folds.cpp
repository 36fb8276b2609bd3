/*
 * Fills the timeline's collapsible rows from chat data. Each constructor hands over to the same
 * setter that later updates use, so a new row and an updated one come out alike. Titles and
 * durations come from the fold rules, while the shared row base does layout, colours, opening and
 * shutting.
 */
#include "shared/src/widgets/chat/chat_timeline_folds.h"

#include <gtkmm/label.h>

#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/chat_text_label.h"
#include "shared/src/widgets/chat/chat_tool_timeline_entry.h"
#include "shared/src/widgets/chat/state/chat_timeline_fold_rules.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

ChatToolTimelineFold::ChatToolTimelineFold(const std::vector<Part>& parts)
    : ChatTimelineRow("chat_tool_timeline_fold", "view-list-symbolic", nullptr) {
  setParts(parts);
}

void ChatToolTimelineFold::setParts(const std::vector<Part>& parts) {
  set_visible(!parts.empty());
  setTitle(toolFoldTitle(parts.size()));
  setSubtitle(durationLabel(totalDurationMs(parts)));
  // Entries are replaced on each call, so each starts from its own default again: open when its
  // call failed, shut otherwise.
  discardChildren(content());
  for (const Part& part : parts) {
    auto* entry = Gtk::make_managed<ChatToolTimelineEntry>(part);
    // Replaces the common name from the entry's constructor with one that tells the calls apart.
    entry->set_name("chat_tool_timeline_entry_" + (part.tool ? part.tool->toolCallId : part.id));
    // The fold is already indented by the avatar column; the entry's own 36 would indent it twice.
    entry->set_margin_start(0);
    content().pack_start(*entry, false, false);
  }
}

ChatProcessFold::ChatProcessFold(std::int64_t thinkingSteps, std::int64_t toolCalls, std::int64_t durationMs)
    : ChatTimelineRow("chat_process_fold", "view-list-symbolic", nullptr) {
  setSummary(thinkingSteps, toolCalls, durationMs);
}

void ChatProcessFold::setSummary(std::int64_t thinkingSteps, std::int64_t toolCalls, std::int64_t durationMs) {
  setTitle(processFoldSummary(thinkingSteps, toolCalls));
  setSubtitle(durationLabel(durationMs));
}

ChatReasoningTimelineEntry::ChatReasoningTimelineEntry(const std::string& text)
    : ChatTimelineRow("chat_reasoning_timeline_entry", "dialog-information-symbolic", nullptr,
                      [](const ThemeData& theme) { return agentUiColors(theme).timelineTitle; }) {
  setTitle("Thinking");
  whole_ = makeChatTextLabel("", "chat_reasoning_text", "chat_timeline_subtitle");
  content().pack_start(*whole_, false, false);
  // The base constructor showed the content before this label existed, and an outer show_all()
  // stops at the revealer.
  content().show_all();
  setText(text);
}

void ChatReasoningTimelineEntry::setText(const std::string& text) {
  const std::string trimmed(trimUnicodeSpace(text));
  set_visible(!trimmed.empty());
  setSubtitle(reasoningCollapsedLine(trimmed));
  whole_->set_text(trimmed);
}

}  // namespace tessarel
