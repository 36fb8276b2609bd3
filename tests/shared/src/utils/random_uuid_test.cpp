#include "shared/src/utils/random_uuid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace tessarel::random_uuid_test {
namespace {

TEST(RandomUuidTest, EachCallGivesANewVersion4UuidInTheCanonicalForm) {
  const std::regex canonical("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int draw = 0; draw < 100; ++draw) {
    const std::string uuid = randomUuid();
    EXPECT_TRUE(std::regex_match(uuid, canonical)) << uuid;
    seen.insert(uuid);
  }
  EXPECT_EQ(seen.size(), 100U);
}

}  // namespace
}  // namespace tessarel::random_uuid_test
