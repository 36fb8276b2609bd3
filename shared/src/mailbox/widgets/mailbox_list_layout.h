#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/mailbox/models/email_alias_view.h"
#include "shared/src/mailbox/models/mailbox_folder.h"
#include "shared/src/mailbox/models/mailbox_message.h"
#include "shared/src/mailbox/providers/mailbox_state.h"

namespace tessarel {

// What the message list, its batch toolbar and the navigation rail show for a state, without the toolkit.

// One row of the message list: a caption ("Unread", "Earlier"), a message of the state, or "Load more".
struct MailboxListRow {
  enum class Kind : std::uint8_t { caption, message, loadMore };
  Kind kind = Kind::message;
  std::string caption;
  std::size_t messageIndex = 0;  // into the state's messages
};

// The inbox without a label, holding both unread and read messages, splits them under "Unread" and "Earlier" (each
// in server order); every other list is the messages as they are. "Load more" ends a list that has a next page.
[[nodiscard]] std::vector<MailboxListRow> mailboxListRows(const MailboxState& state,
                                                          const std::optional<std::string>& label, bool hasMore);

// The subtitle under "No messages": the unread filter first, then the folder's own.
[[nodiscard]] std::string mailboxEmptySubtitle(MailboxFolder folder, bool unreadOnly);

// One control of the batch toolbar, by its key ("batch_restore"), caption and what it runs.
struct MailboxBatchAction {
  enum class Run : std::uint8_t { selectAll, batch, deleteForever, labels, moveTo };
  std::string key;
  std::string caption;
  Run run = Run::batch;
  std::optional<MailboxBatchOp> op;
  bool danger = false;  // drawn in the error colour
  char32_t glyph = 0;   // the line icon it shows, its caption the tooltip; none for a text button
};

// "All" while not every loaded message is ticked; Trash offers only restoring and deleting forever, Scheduled adds
// cancelling the schedule.
[[nodiscard]] std::vector<MailboxBatchAction> mailboxBatchActions(MailboxFolder folder, std::size_t selectedCount,
                                                                  std::size_t totalCount);
// The "Move to" menu's choice: "archive" archives, anything else moves back to the inbox.
[[nodiscard]] MailboxBatchOp mailboxMoveToOp(std::string_view value);

// The label a name typed into the labels dialog applies: trimmed, none when blank (the dialog stays open).
[[nodiscard]] std::optional<std::string> mailboxLabelToApply(std::string_view typed);

// One folder row of the rail.
struct MailboxFolderRow {
  MailboxFolder folder = MailboxFolder::inbox;
  std::string title;
  std::int64_t count = 0;  // shown only above 0
  bool emphasizeCount = false;
  bool selected = false;
};

// The seven folders in their fixed order; none is selected while a label is browsed.
[[nodiscard]] std::vector<MailboxFolderRow> mailboxFolderRows(MailboxFolder folder,
                                                              const std::optional<std::string>& label,
                                                              const std::optional<MailboxCounts>& counts);
// The switcher is offered for two addresses or more.
[[nodiscard]] bool mailboxShowsAliasSwitcher(const std::vector<EmailAliasView>& aliases);
// The switcher's face: the current address in full, else "Select address".
[[nodiscard]] std::string mailboxAliasSwitcherText(const std::vector<EmailAliasView>& aliases,
                                                   const std::optional<std::string>& selectedAlias);

}  // namespace tessarel
