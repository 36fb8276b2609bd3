/*
 * Checks the name and initials shown for a user, who may be null or have blank names.
 */
#include "hub/utils/user_display_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shared/src/models/user.h"

namespace cadix {
namespace {

TEST(UserDisplayNameTest, NamesByTrimmedNamesThenEmailThenTheViewsFallback) {
  const struct {
    std::optional<std::string> first, last, email;
    const char* name;
    const char* initials;
    const char* initialsWithoutEmail;
  } cases[] = {
      {"Ada", "Lovelace", "ada@x.io", "Ada Lovelace", "AL", "AL"},
      {" ada ", std::nullopt, std::nullopt, "ada", "A", "A"},
      {std::nullopt, "  ", "bo@x.io", "bo@x.io", "B", "?"},
      {std::nullopt, std::nullopt, std::nullopt, "unknown", "?", "?"},
      {"élodie", "østby", std::nullopt, "élodie østby", "ÉØ", "ÉØ"},
  };
  // The user with only an email gets the initial B, but a question mark when the second argument
  // rules the email out. The accented names show that initials are taken and upper-cased as whole
  // characters, not as single bytes.
  for (const auto& c : cases) {
    const tessarel::User user(std::string("u"), c.email, c.first, c.last);
    EXPECT_EQ(userDisplayName(&user, "unknown"), c.name) << c.name;
    EXPECT_EQ(userInitials(&user), c.initials) << c.name;
    EXPECT_EQ(userInitials(&user, false), c.initialsWithoutEmail) << c.name;
  }
  EXPECT_EQ(userDisplayName(nullptr, "Unnamed user"), "Unnamed user");
  EXPECT_EQ(userInitials(nullptr), "?");
}

}  // namespace
}  // namespace cadix
