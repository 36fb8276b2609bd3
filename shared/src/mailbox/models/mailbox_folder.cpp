/*
 * Ties the mailbox's folders and batch operations to their texts through two compile-time tables,
 * one row per enumerator holding the value, its wire text and its member name. The accessors of
 * both classes are plain lookups in these tables and keep no state of their own. There is no way
 * back from text to value here, so both enums are made for sending. A new enumerator needs its row
 * as well as its place in the header's enum.
 */
#include "shared/src/mailbox/models/mailbox_folder.h"

#include "shared/src/models/wire_table.h"

namespace tessarel {
namespace {

// name() answers from the second column, toString() from the third. They coincide for this enum,
// but renaming an enumerator must leave the second as the backend knows it.
constexpr auto kFolders = wireTable<MailboxFolder>("MailboxFolder",
                                                   {
                                                       {MailboxFolder::inbox, "inbox", "inbox"},
                                                       {MailboxFolder::starred, "starred", "starred"},
                                                       {MailboxFolder::scheduled, "scheduled", "scheduled"},
                                                       {MailboxFolder::drafts, "drafts", "drafts"},
                                                       {MailboxFolder::sent, "sent", "sent"},
                                                       {MailboxFolder::trash, "trash", "trash"},
                                                       {MailboxFolder::all, "all", "all"},
                                                   },
                                                   {.ignoreCase = false});

// The rows follow the enum's declaration order, which values() promises. "trash" is a folder as
// well as an operation; the tables are separate, so the two never meet.
constexpr auto kOps =
    wireTable<MailboxBatchOp>("MailboxBatchOp",
                              {
                                  {MailboxBatchOp::markRead, "markRead", "markRead"},
                                  {MailboxBatchOp::markUnread, "markUnread", "markUnread"},
                                  {MailboxBatchOp::star, "star", "star"},
                                  {MailboxBatchOp::unstar, "unstar", "unstar"},
                                  {MailboxBatchOp::archive, "archive", "archive"},
                                  {MailboxBatchOp::unarchive, "unarchive", "unarchive"},
                                  {MailboxBatchOp::trash, "trash", "trash"},
                                  {MailboxBatchOp::restore, "restore", "restore"},
                                  {MailboxBatchOp::deletePermanent, "deletePermanent", "deletePermanent"},
                                  {MailboxBatchOp::addLabel, "addLabel", "addLabel"},
                                  {MailboxBatchOp::removeLabel, "removeLabel", "removeLabel"},
                                  {MailboxBatchOp::unschedule, "unschedule", "unschedule"},
                              },
                              {.ignoreCase = false});

}  // namespace

std::span<const MailboxFolder> MailboxFolder::values() { return kFolders.values(); }

std::string_view MailboxFolder::name() const { return kFolders[*this].wire; }

std::string MailboxFolder::toString() const { return kFolders.memberText(*this); }

std::span<const MailboxBatchOp> MailboxBatchOp::values() { return kOps.values(); }

// The text goes out in the member's own spelling: deletePermanent gives "deletePermanent".
std::string_view MailboxBatchOp::op() const { return kOps[*this].wire; }

std::string MailboxBatchOp::toString() const { return kOps.memberText(*this); }

}  // namespace tessarel
