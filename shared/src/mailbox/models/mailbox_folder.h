#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tessarel {

// Which list of an inbound address's mailbox is shown; sent on the wire as its own name.
class MailboxFolder {
 public:
  enum Value : std::uint8_t { inbox, starred, scheduled, drafts, sent, trash, all };

  constexpr MailboxFolder(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const MailboxFolder> values();

  // The wire value: the member's name, "inbox".
  [[nodiscard]] std::string_view name() const;
  // "MailboxFolder.inbox".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// An operation applied to several messages at once; its wire text `op` is the member's name.
class MailboxBatchOp {
 public:
  enum Value : std::uint8_t {
    markRead,
    markUnread,
    star,
    unstar,
    archive,
    unarchive,
    trash,
    restore,
    deletePermanent,
    addLabel,
    removeLabel,
    unschedule
  };

  constexpr MailboxBatchOp(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const MailboxBatchOp> values();

  // "markRead".
  [[nodiscard]] std::string_view op() const;
  // "MailboxBatchOp.markRead".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

}  // namespace tessarel
