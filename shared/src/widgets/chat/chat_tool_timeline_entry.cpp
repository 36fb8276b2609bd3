/*
 * Shows one tool call as a timeline row and puts off its preview until the row is open. setPart()
 * sets icon and texts, stores a copy of the tool data and marks the content stale; buildContent()
 * then runs at once for an open row, or from opening() later.
 */
#include "shared/src/widgets/chat/chat_tool_timeline_entry.h"

#include <gtkmm/label.h>

#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/chat_tool_preview_surface.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

ChatToolTimelineEntry::ChatToolTimelineEntry(const Part& part)
    : ChatTimelineRow("chat_tool_timeline_entry", "emblem-ok-symbolic", nullptr) {
  setPart(part);
  // Must follow setPart(), which sets failed_ and the data that opening() builds from.
  if (part.tool) setExpanded(failed_);
}

void ChatToolTimelineEntry::setPart(const Part& part) {
  if (!part.tool) {
    tool_.reset();
    discardChildren(content());
    set_visible(false);
    return;
  }
  const ToolPartData& tool = *part.tool;
  const bool blocked = part.status == ToolPartState::blocked;
  const bool terminal = isTerminalToolPart(part, tool);
  failed_ = isFailedToolPart(part, tool);
  // Failed wins over blocked, and blocked over running, so the done icon is left for a finished
  // call that was neither.
  if (failed_) {
    setIcon("dialog-error-symbolic", [](const ThemeData& theme) { return agentUiColors(theme).toolFailed; });
  } else if (blocked) {
    setIcon("action-unavailable-symbolic", [](const ThemeData& theme) { return agentUiColors(theme).toolBlocked; });
  } else if (!terminal) {
    setIcon("content-loading-symbolic", [](const ThemeData& theme) { return agentUiColors(theme).toolRunning; });
  } else {
    setIcon("emblem-ok-symbolic", [](const ThemeData& theme) { return agentUiColors(theme).toolDone; });
  }
  setTitle(toolTimelineTitle(tool, blocked, terminal, failed_));
  const std::optional<std::string> detail = toolTimelineDetail(tool);
  const std::optional<std::string> duration = durationLabel(partDurationValue(part));
  std::optional<std::string> subtitle;
  // Detail and duration together take one line each, which fills the subtitle's limit of two; one
  // alone gets no line break, and neither hides the subtitle.
  if (detail || duration) subtitle = detail.value_or("") + (detail && duration ? "\n" : "") + duration.value_or("");
  setSubtitle(subtitle);

  storedNote_ = isStoredToolOutput(tool);
  tool_ = tool;
  contentBuilt_ = false;
  discardChildren(content());
  if (expanded()) buildContent();
  set_visible(true);
}

void ChatToolTimelineEntry::opening() {
  // Reopening without new data keeps the widgets already built.
  if (!contentBuilt_ && tool_) buildContent();
}

void ChatToolTimelineEntry::buildContent() {
  // Needs tool_ to hold a value; both callers see to that.
  contentBuilt_ = true;
  discardChildren(content());
  if (const std::optional<ToolPreview> preview = toolResultPreview(*tool_)) {
    content().pack_start(*Gtk::make_managed<ChatToolPreviewSurface>(*preview, failed_), false, false);
  }
  if (storedNote_) {
    auto* note = Gtk::make_managed<Gtk::Label>(std::string(kStoredToolOutputNote));
    note->set_name("chat_tool_stored_output_note");
    note->set_xalign(0);
    note->get_style_context()->add_class("chat_timeline_subtitle");
    followScreenTheme(
        *note, [note](const ThemeData& theme) { note->override_color(Gdk::RGBA(theme.colorScheme.primary.css())); });
    content().pack_start(*note, false, false);
  }
  content().show_all();
}

}  // namespace tessarel
