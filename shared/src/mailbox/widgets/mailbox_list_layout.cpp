/*
 * Works out what the mailbox's list, folder rail and batch bar contain, as plain data without
 * widgets. The functions compute their results from their arguments and keep nothing between
 * calls, so they can be called again after a change of state. Message rows refer to messages by
 * index, so rows built for one message list must not be used with another. Batch actions carry
 * either an `op` for the messages or a `run` step, and the code that handles a click has to tell
 * the two apart.
 */
#include "shared/src/mailbox/widgets/mailbox_list_layout.h"

#include <algorithm>

#include "shared/src/mailbox/widgets/mailbox_glyphs.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

// Splits the messages by read state in one pass that keeps their order. In an inbox with messages
// 0 and 2 unread and 1 read, the rows are "Unread", 0, 2, "Earlier", 1.
std::vector<MailboxListRow> mailboxListRows(const MailboxState& state, const std::optional<std::string>& label,
                                            bool hasMore) {
  std::vector<std::size_t> unread;
  std::vector<std::size_t> earlier;
  for (std::size_t i = 0; i < state.messages.size(); ++i)
    (state.messages[i].isUnread() ? unread : earlier).push_back(i);
  // Captions need both groups to be filled, as a single one would only label the whole list. Under
  // a label or in another folder the messages keep the order of the state.
  const bool sections = state.folder == MailboxFolder::inbox && !label && !unread.empty() && !earlier.empty();
  std::vector<MailboxListRow> rows;
  const auto messages = [&rows](const std::vector<std::size_t>& indices) {
    for (const std::size_t index : indices)
      rows.push_back({.kind = MailboxListRow::Kind::message, .messageIndex = index});
  };
  if (sections) {
    rows.push_back({.kind = MailboxListRow::Kind::caption, .caption = "Unread"});
    messages(unread);
    rows.push_back({.kind = MailboxListRow::Kind::caption, .caption = "Earlier"});
    messages(earlier);
  } else {
    for (std::size_t i = 0; i < state.messages.size(); ++i) {
      rows.push_back({.kind = MailboxListRow::Kind::message, .messageIndex = i});
    }
  }
  // Independent of the messages: an empty list with more to fetch still gets this one row.
  if (hasMore) rows.push_back({.kind = MailboxListRow::Kind::loadMore, .caption = "Load more"});
  return rows;
}

std::string mailboxEmptySubtitle(MailboxFolder folder, bool unreadOnly) {
  // Comes before the folder's text, because with this filter on, an empty list does not mean an
  // empty folder.
  if (unreadOnly) return "No unread messages match your filters.";
  switch (folder) {
    case MailboxFolder::inbox:
      return "Messages sent to this address will appear here.";
    case MailboxFolder::starred:
      return "Star messages to find them here.";
    case MailboxFolder::scheduled:
      return "Scheduled messages will appear here.";
    case MailboxFolder::drafts:
      return "Drafts you save will appear here.";
    case MailboxFolder::sent:
      return "Messages you send will appear here.";
    case MailboxFolder::trash:
      return "Trashed messages will appear here.";
    case MailboxFolder::all:
      break;
  }
  return "No messages match this filter.";
}

// The order of the pushes is the order of the returned actions. The keys identify the actions, so
// they must stay distinct within one result.
std::vector<MailboxBatchAction> mailboxBatchActions(MailboxFolder folder, std::size_t selectedCount,
                                                    std::size_t totalCount) {
  using Run = MailboxBatchAction::Run;
  std::vector<MailboxBatchAction> actions;
  // Dropped once everything is ticked: 2 of 3 offers it, 3 of 3 does not.
  if (selectedCount < totalCount)
    actions.push_back({.key = "batch_select_all", .caption = "All", .run = Run::selectAll});
  // Trash returns early with its own pair, so marking, starring, labelling and moving are not
  // offered there.
  if (folder == MailboxFolder::trash) {
    actions.push_back(
        {.key = "batch_restore", .caption = "Restore", .op = MailboxBatchOp::restore, .glyph = kMailboxRestoreGlyph});
    actions.push_back({.key = "batch_delete_forever",
                       .caption = "Delete forever",
                       .run = Run::deleteForever,
                       .danger = true,
                       .glyph = kMailboxTrashGlyph});
    return actions;
  }
  actions.push_back({.key = "batch_mark_read",
                     .caption = "Mark as read",
                     .op = MailboxBatchOp::markRead,
                     .glyph = kMailboxReadGlyph});
  actions.push_back({.key = "batch_mark_unread",
                     .caption = "Mark as unread",
                     .op = MailboxBatchOp::markUnread,
                     .glyph = kMailboxUnreadGlyph});
  actions.push_back(
      {.key = "batch_archive", .caption = "Archive", .op = MailboxBatchOp::archive, .glyph = kMailboxArchiveGlyph});
  actions.push_back(
      {.key = "batch_star", .caption = "Add star", .op = MailboxBatchOp::star, .glyph = kMailboxStarredGlyph});
  actions.push_back({.key = "batch_label", .caption = "Labels", .run = Run::labels, .glyph = kMailboxLabelGlyph});
  actions.push_back({.key = "batch_move_to", .caption = "Move to", .run = Run::moveTo, .glyph = kMailboxMoveToGlyph});
  // Inserted before the trash action, which thereby stays last in this folder as well.
  if (folder == MailboxFolder::scheduled) {
    actions.push_back({.key = "batch_unschedule",
                       .caption = "Cancel schedule (move to drafts)",
                       .op = MailboxBatchOp::unschedule,
                       .glyph = kMailboxUnscheduleGlyph});
  }
  actions.push_back({.key = "batch_trash",
                     .caption = "Move to trash",
                     .op = MailboxBatchOp::trash,
                     .danger = true,
                     .glyph = kMailboxTrashGlyph});
  return actions;
}

// Any value but exactly "archive" means unarchive, the empty one included, so a further target
// would need its own branch here.
MailboxBatchOp mailboxMoveToOp(std::string_view value) {
  return value == "archive" ? MailboxBatchOp::archive : MailboxBatchOp::unarchive;
}

// The result is a copy, so it outlives the text behind `typed`, which may be a temporary read from
// an entry field. "  Work " gives "Work", "   " gives none.
std::optional<std::string> mailboxLabelToApply(std::string_view typed) {
  const std::string_view name = trimText(typed);
  if (name.empty()) return std::nullopt;
  return std::string(name);
}

std::vector<MailboxFolderRow> mailboxFolderRows(MailboxFolder folder, const std::optional<std::string>& label,
                                                const std::optional<MailboxCounts>& counts) {
  // Default counts stand in while none are known, so the rail has the same rows before and after
  // they arrive.
  const MailboxCounts shown = counts.value_or(MailboxCounts{});
  std::vector<MailboxFolderRow> rows{
      {.folder = MailboxFolder::inbox, .title = "Inbox", .count = shown.inboxUnread, .emphasizeCount = true},
      {.folder = MailboxFolder::starred, .title = "Starred"},
      {.folder = MailboxFolder::scheduled, .title = "Scheduled", .count = shown.scheduled},
      {.folder = MailboxFolder::drafts, .title = "Drafts", .count = shown.drafts},
      {.folder = MailboxFolder::sent, .title = "Sent"},
      {.folder = MailboxFolder::trash, .title = "Trash"},
      {.folder = MailboxFolder::all, .title = "All mail"},
  };
  // With a label chosen no folder is marked, even though `folder` still holds a value; otherwise
  // the matching row is.
  for (MailboxFolderRow& row : rows) row.selected = !label && row.folder == folder;
  return rows;
}

// With one address or none there is nothing to switch between.
bool mailboxShowsAliasSwitcher(const std::vector<EmailAliasView>& aliases) { return aliases.size() > 1; }

std::string mailboxAliasSwitcherText(const std::vector<EmailAliasView>& aliases,
                                     const std::optional<std::string>& selectedAlias) {
  // The selection is a local part, but the text shown is the full address. A selection that is not
  // among the aliases falls through to the same prompt as no selection.
  if (selectedAlias) {
    const auto found = std::ranges::find(aliases, *selectedAlias, &EmailAliasView::localPart);
    if (found != aliases.end()) return found->address;
  }
  return "Select address";
}

}  // namespace tessarel
