/*
 * Checks that adding a line item posts it with the assessment's id merged into the body, and that
 * the refresh callback runs only after the post has succeeded. The result is turned into text,
 * with "done" for success, so both endings can be compared.
 */
#include "app/screens/assessments/tender/estimation_tab_actions.h"

#include <gtest/gtest.h>

#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel {
namespace {

class EstimationTabActionsTest : public test::ApiClientTest {
 protected:
  std::string add() {
    return outcomeOf(
        test::done(addEstimationLineItem(LineItemsApi(client_), Json{{"name", "Skirting"}}, "tender-2003", [this] {
          // Counting the calls here is how the tests tell a refused add from an accepted one.
          ++refreshes_;
          return platform::Future<void>::ready();
        })));
  }

  int refreshes_ = 0;
};

TEST_F(EstimationTabActionsTest, AnAddPostsTheItemUnderTheAssessmentThenRefreshes) {
  backend_.respond("POST", "/go-api/line-items", 201, R"({"id":"new-1","name":"Skirting"})");
  EXPECT_EQ(add(), "done");
  ASSERT_EQ(backend_.requests().size(), 1u);
  EXPECT_EQ(Json::parse(backend_.requests().front().body),
            (Json{{"name", "Skirting"}, {"assessment", {{"id", "tender-2003"}}}}));
  EXPECT_EQ(refreshes_, 1);
}

TEST_F(EstimationTabActionsTest, ARefusedAddFailsAndRefreshesNothing) {
  backend_.respond("POST", "/go-api/line-items", 400, R"({"message":"name missing"})");
  EXPECT_NE(add(), "done");
  EXPECT_EQ(refreshes_, 0);
}

// An assessment already in the item is overwritten, so "stale" gives way to the id, while the
// quantity is kept; a null item still yields an object.
TEST(EstimationCreateBody, TheAssessmentIsAddedToWhatTheItemGives) {
  EXPECT_EQ(estimationCreateBody(Json{{"assessment", "stale"}, {"quantity", 2}}, "a1"),
            (Json{{"assessment", {{"id", "a1"}}}, {"quantity", 2}}));
  EXPECT_EQ(estimationCreateBody(Json(), "a1"), (Json{{"assessment", {{"id", "a1"}}}}));
}

}  // namespace
}  // namespace tessarel
