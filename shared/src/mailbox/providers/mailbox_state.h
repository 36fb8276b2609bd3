#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/src/mailbox/models/mailbox_folder.h"
#include "shared/src/mailbox/models/mailbox_message.h"

namespace tessarel {

struct MailboxStateChanges;

// Everything the mailbox shows for one inbound address. Immutable: MailboxNotifier replaces it whole.
struct MailboxState {
  // Every field not given keeps its value; an optional field is emptied only through its flag:
  // clearSelectedMessage empties selectedMessage and threadMessages, clearLabel labelName, whatever was given.
  [[nodiscard]] MailboxState copyWith(MailboxStateChanges changes) const;

  std::vector<MailboxMessage> messages;  // the loaded pages, in server order
  std::optional<MailboxMessage> selectedMessage;
  std::vector<MailboxMessage> threadMessages;
  std::string nextCursor;  // empty: no further page
  std::string localPart;
  MailboxFolder folder = MailboxFolder::inbox;
  std::optional<std::string> labelName;
  bool unreadOnly = false;
  std::string query;                   // as typed
  std::vector<std::string> selection;  // ticked message ids, each once, in the order they were ticked
  std::optional<MailboxCounts> counts;
  std::vector<MailboxLabel> labels;
  bool isLoadingMessages = false;
  bool isLoadingDetail = false;
  bool isLoadingThread = false;
  bool isSendingCompose = false;
};

// The arguments of MailboxState::copyWith, named at the call: state.copyWith({.folder = MailboxFolder::trash}).
struct MailboxStateChanges {
  std::optional<std::vector<MailboxMessage>> messages;
  std::optional<MailboxMessage> selectedMessage;
  std::optional<std::vector<MailboxMessage>> threadMessages;
  std::optional<std::string> nextCursor;
  std::optional<std::string> localPart;
  std::optional<MailboxFolder> folder;
  std::optional<std::string> labelName;
  std::optional<bool> unreadOnly;
  std::optional<std::string> query;
  std::optional<std::vector<std::string>> selection;
  std::optional<MailboxCounts> counts;
  std::optional<std::vector<MailboxLabel>> labels;
  std::optional<bool> isLoadingMessages;
  std::optional<bool> isLoadingDetail;
  std::optional<bool> isLoadingThread;
  std::optional<bool> isSendingCompose;
  bool clearSelectedMessage = false;
  bool clearLabel = false;
};

}  // namespace tessarel
