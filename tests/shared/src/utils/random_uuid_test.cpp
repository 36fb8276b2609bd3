/*
 * Draws a hundred UUIDs and checks the form of each and that none repeats.
 */
#include "shared/src/utils/random_uuid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/uuid_text.h"

namespace tessarel::random_uuid_test {
namespace {

TEST(RandomUuidTest, EachCallGivesANewVersion4UuidInTheCanonicalForm) {
  std::set<std::string> seen;
  for (int draw = 0; draw < 100; ++draw) {
    const std::string uuid = randomUuid();
    EXPECT_TRUE(test::isCanonicalUuidV4(uuid)) << uuid;
    seen.insert(uuid);
  }
  // The set drops duplicates, so a full count means that all draws differed.
  EXPECT_EQ(seen.size(), 100U);
}

}  // namespace
}  // namespace tessarel::random_uuid_test
