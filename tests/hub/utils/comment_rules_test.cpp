/*
 * Checks how a comment's author, the signed-in sender's name and a comment's age are turned into
 * text. The two name rules walk through a list of sources and take the first that is not blank
 * after trimming, ending in a fixed word. The age rule takes the current time as an argument, so
 * its results do not depend on when the tests run.
 */
#include "hub/utils/comment_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shared/src/models/message.h"
#include "shared/src/models/user.h"

namespace cadix {
namespace {

using tessarel::DateTime;
using tessarel::Json;
using tessarel::Message;
using tessarel::User;

// Sender and metadata are the only inputs that vary; the id is the same for each comment.
Message commentOf(std::string sender, Json metadata) {
  Message comment("c1");
  comment.sender = std::move(sender);
  comment.metadata = std::move(metadata);
  return comment;
}

// Metadata is loose JSON, so an actor name that is a number must be passed over like a blank one,
// not raise an error.
TEST(CommentRulesTest, TheAuthorIsTheBackendsActorNameThenTheSenderThenTheActorEmail) {
  const struct {
    const char* label;
    Message comment;
    const char* shown;
  } cases[] = {
      {"actor name beats the sender", commentOf("Typed Name", {{"actorName", " Lena Ward "}}), "Lena Ward"},
      {"a blank actor name falls to the sender", commentOf(" Sam Ng ", {{"actorName", "  "}}), "Sam Ng"},
      {"no sender: the actor e-mail", commentOf(" ", {{"actorEmail", "ops@site.test"}}), "ops@site.test"},
      {"a mistyped actor name is skipped", commentOf("Sam", {{"actorName", 7}}), "Sam"},
      {"nothing at all", commentOf("", Json::object()), "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(commentAuthorName(c.comment), c.shown) << c.label;
}

TEST(CommentRulesTest, TheSenderIsTheSignedInUsersNameElseTheirEmailElseUnknown) {
  const User named("u1", std::string("lena@site.test"), std::string("Lena"), std::string("Ward"));
  const User firstOnly("u2", std::string("sam@site.test"), std::string("Sam"), std::nullopt);
  const User mailOnly("u3", std::string("ops@site.test"), std::string(" "), std::nullopt);
  const User nothing("u4");
  EXPECT_EQ(commentSenderNameFor(&named), "Lena Ward");
  EXPECT_EQ(commentSenderNameFor(&firstOnly), "Sam");
  EXPECT_EQ(commentSenderNameFor(&mailOnly), "ops@site.test");
  EXPECT_EQ(commentSenderNameFor(&nothing), "Unknown");
  EXPECT_EQ(commentSenderNameFor(nullptr), "Unknown") << "nobody signed in";
}

TEST(CommentRulesTest, TheAgeCountsWholeUnitsCutTowardZero) {
  const DateTime now = DateTime::utc(2026, 3, 10, 12, 0);
  // A negative count gives a moment after now, which the case ahead of now uses.
  const auto before = [&](std::int64_t seconds) {
    return DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() - seconds * 1000000, true);
  };
  // Units are cut, not rounded: 2 days 23 hours is 71 hours, and 71 / 24 gives 2. Days are the
  // largest unit, and a missing time gives empty text, not a word.
  const struct {
    const char* label;
    std::optional<DateTime> createdAt;
    const char* shown;
  } cases[] = {
      {"59 seconds", before(59), "just now"},
      {"one minute", before(60), "1m ago"},
      {"90 minutes", before(90 * 60), "1h ago"},
      {"2 days 23 hours", before((2 * 24 + 23) * 3600), "2d ago"},
      {"30 days stay days", before(30 * 24 * 3600), "30d ago"},
      {"ahead of now", before(-3600), "just now"},
      {"no time", std::nullopt, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(commentAge(c.createdAt, now), c.shown) << c.label;
}

}  // namespace
}  // namespace cadix
