/*
 * Works out the author and age texts of a comment by trying sources in order of preference and
 * taking the first that yields something. Metadata values are read through one helper that returns
 * an empty string for anything unusable, so a missing name simply passes to the next source.
 */
#include "hub/utils/comment_rules.h"

#include <cstdint>

#include "hub/utils/format_updated_at.h"
#include "hub/utils/user_display_name.h"
#include "shared/src/models/message.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

// A missing key, a value that is not a string and a blank string all come back empty. The type
// test has to precede get_ref, which requires a string.
std::string commentMetadataText(const tessarel::Message& comment, const char* key) {
  const auto found = comment.metadata.find(key);
  if (found == comment.metadata.end() || !found->is_string()) return {};
  return std::string(tessarel::trimUnicodeSpace(found->get_ref<const std::string&>()));
}

}  // namespace

std::string commentAuthorName(const tessarel::Message& comment) {
  if (std::string actor = commentMetadataText(comment, "actorName"); !actor.empty()) return actor;
  if (std::string sender(tessarel::trimUnicodeSpace(comment.sender)); !sender.empty()) return sender;
  if (std::string email = commentMetadataText(comment, "actorEmail"); !email.empty()) return email;
  return "Unknown";
}

std::string commentSenderNameFor(const tessarel::User* user) { return userDisplayName(user, "Unknown"); }

std::string commentAge(const std::optional<tessarel::DateTime>& createdAt, const tessarel::DateTime& now) {
  if (!createdAt) return {};
  constexpr std::int64_t kWeekSeconds = 7 * 24 * 3600;
  // A time ahead of now gives a negative or zero count, so it passes the week test and goes to
  // formatRelativeTime. Nine days are 777600 seconds and read "9d ago".
  const std::int64_t seconds = (now.microsecondsSinceEpoch() - createdAt->microsecondsSinceEpoch()) / 1000000;
  // The shared relative time turns to a date after a week; a comment keeps counting days.
  if (seconds >= kWeekSeconds) return std::to_string(seconds / (24 * 3600)) + "d ago";
  return formatRelativeTime(*createdAt, now);
}

}  // namespace cadix
