/*
 * Checks the page number kept by the pagination provider: it begins at 1, refuses pages below 1,
 * and is forgotten once nobody listens.
 */
#include "app/services/providers/assessment_pagination.h"

#include <gtest/gtest.h>

#include "platform/state/provider_container.h"
#include "tests/support/run_loop.h"

namespace tessarel::assessment_pagination_test {
namespace {

TEST(AssessmentPaginationTest, ThePageStartsAt1TakesOnlyPositivePagesAndStartsAgainOnceUnwatched) {
  platform::ProviderContainer container;
  auto watching = container.listen(assessmentPaginationProvider, [](const int*, const int&) {});
  EXPECT_EQ(container.read(assessmentPaginationProvider), 1);
  // The rows run in order on one container, so 0 and -2 leave the 3 set by the first row.
  const struct {
    int asked;
    int page;
  } cases[] = {{3, 3}, {0, 3}, {-2, 3}, {7, 7}};
  for (const auto& c : cases) {
    container.notifier(assessmentPaginationProvider).setPage(c.asked);
    EXPECT_EQ(container.read(assessmentPaginationProvider), c.page) << c.asked;
  }
  container.notifier(assessmentPaginationProvider).reset();
  EXPECT_EQ(container.read(assessmentPaginationProvider), 1);

  container.notifier(assessmentPaginationProvider).setPage(4);
  watching.close();
  // Disposal happens in the run loop after the close, so reading without this wait could still
  // find page 4.
  ASSERT_TRUE(test::runLoopUntil([&] { return !container.exists(assessmentPaginationProvider); }));
  EXPECT_EQ(container.read(assessmentPaginationProvider), 1);
}

}  // namespace
}  // namespace tessarel::assessment_pagination_test
