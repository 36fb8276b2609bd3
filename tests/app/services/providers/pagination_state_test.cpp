/*
 * Checks how a page number and the count of records received, up to 21 for a page of 20, give the
 * page's total, its offset and whether another page follows.
 */
#include "app/services/providers/pagination_state.h"

#include <gtest/gtest.h>

namespace tessarel::pagination_state_test {
namespace {

TEST(PaginationStateTest, APageKeepsTwentyAndCountsTheTwentyFirstOnlyAsAFurtherPage) {
  const struct {
    int page;
    std::size_t received;
    bool hasMore;
    int total;
    std::size_t kept;
  } cases[] = {{0, 20, false, 20, 20}, {0, 21, true, 21, 20}, {1, 21, true, 41, 20},
               {2, 21, true, 61, 20},  {2, 5, false, 45, 5},  {0, 0, false, 0, 0}};
  for (const auto& c : cases) {
    const auto state = PaginationState::ofPage(c.page, c.received);
    EXPECT_EQ(state.page, c.page);
    EXPECT_EQ(state.pageSize, 20);
    EXPECT_EQ(state.hasMore, c.hasMore) << c.page << " " << c.received;
    // The total is page * 20 + received, so page 1 with 21 gives 41, though 20 are kept.
    EXPECT_EQ(state.total, c.total) << c.page << " " << c.received;
    EXPECT_EQ(PaginationState::keptOf(c.received), c.kept);
    EXPECT_EQ(state.offset(), c.page * 20);
  }
}

}  // namespace
}  // namespace tessarel::pagination_state_test
