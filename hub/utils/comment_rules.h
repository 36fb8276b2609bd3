#pragma once

#include <optional>
#include <string>

#include "shared/src/utils/date_time.h"

namespace tessarel {
class Message;
class User;
}  // namespace tessarel

// The texts of the issue comment thread. Pure functions; any thread.
namespace cadix {

// The name shown for a comment's author: the first non-blank of its metadata's "actorName", its sender and its
// metadata's "actorEmail" (each trimmed), else "Unknown". The backend names the author in the metadata, so a sender
// typed elsewhere never hides it.
[[nodiscard]] std::string commentAuthorName(const tessarel::Message& comment);

// The sender stored with a new comment: first and last name joined and trimmed, else the e-mail, else "Unknown"
// (also with nobody signed in).
[[nodiscard]] std::string commentSenderNameFor(const tessarel::User* user);

// A comment's age on its tile, in whole units cut toward zero: "3d ago" (for any number of days), "5h ago", "12m
// ago", "just now" under a minute and for a time ahead of `now`; "" without a time.
[[nodiscard]] std::string commentAge(const std::optional<tessarel::DateTime>& createdAt, const tessarel::DateTime& now);

}  // namespace cadix
