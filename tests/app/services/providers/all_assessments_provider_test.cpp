/*
 * Checks that the list of all assessments is gathered page by page, sorted from newest to oldest,
 * and that its failures come out as one kind of error. Each test sets the backend's reply, watches
 * the provider and waits for its future. The provider keeps what it loaded, so a test that wants
 * another load has to invalidate it or change something it depends on, such as the signed-in user.
 */
#include "app/services/providers/all_assessments_provider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::all_assessments_provider_test {
namespace {

using List = std::vector<std::shared_ptr<Assessment>>;

// A page of `count` assessments whose ids start with `prefix`, created at scattered hours of January 2024.
std::string page(int count, const std::string& prefix) {
  Json list = Json::array();
  for (int i = 0; i < count; ++i) {
    // The remainders keep each date valid and the order mixed: item 27 falls on day 28 at hour 3,
    // item 28 on day 1 at hour 4. A list left in the order received would therefore fail the
    // sorting check.
    list.push_back(
        {{"id", prefix + std::to_string(i)}, {"createdAt", DateTime::utc(2024, 1, 1 + i % 28, i % 24).toIso8601Utc()}});
  }
  return list.dump();
}

class AllAssessmentsProviderTest : public test::ProvidersTest {
 protected:
  List load() {
    // Kept in a member so that the provider stays watched after this returns.
    watching_ = watch(allAssessmentsProvider);
    return test::runUntilComplete(container_.future(allAssessmentsProvider), std::chrono::minutes(1));
  }

  platform::ProviderSubscription watching_;
};

TEST_F(AllAssessmentsProviderTest, AFullPageOf200AsksForOneMoreAndTheListIsNewestFirst) {
  const struct {
    int first;
    int second;
    // A page of 200 may have more behind it, so a second request follows even if it brings
    // nothing; 199 or 0 is short of full and ends the loading.
    std::size_t requests;
  } cases[] = {{200, 0, 2}, {200, 5, 2}, {199, 0, 1}, {0, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + "+" + std::to_string(c.second));
    backend_.clearRequests();
    const std::string firstPage = page(c.first, "a");
    const std::string secondPage = page(c.second, "b");
    // The pages are captured by value because the handler stays registered after this round of the
    // loop. The offset in the request decides which one is returned.
    backend_.on("POST", "/go-api/assessments", [firstPage, secondPage](const test::FakeRequest& request) {
      const Json body = Json::parse(request.body);
      return test::FakeResponse{.body = body["offset"] == 0 ? firstPage : secondPage};
    });
    // Without this the load would return the list from the previous case and send no request.
    container_.invalidate(allAssessmentsProvider);
    const List all = load();
    EXPECT_EQ(all.size(), static_cast<std::size_t>(c.first + c.second));
    ASSERT_EQ(backend_.requests().size(), c.requests);
    EXPECT_EQ(backend_.requests()[0].body,
              R"({"first":200,"offset":0,"userEmail":"a@b.nz","excludeProjectManagement":true})");
    if (c.requests == 2) {
      EXPECT_NE(backend_.requests()[1].body.find(R"("offset":200)"), std::string::npos);
    }
    // Starting at 1 makes this pass over an empty list without reading from it; equal times are
    // allowed.
    for (std::size_t i = 1; i < all.size(); ++i) {
      EXPECT_GE(all[i - 1]->createdAt->microsecondsSinceEpoch(), all[i]->createdAt->microsecondsSinceEpoch());
    }
  }
}

TEST_F(AllAssessmentsProviderTest, AnyFailureBecomesAnAssessmentFetchErrorWithTheCausesMessage) {
  backend_.respond("POST", "/go-api/assessments", 403, R"({"message":"Not yours"})");
  watching_ = watch(allAssessmentsProvider);
  auto error = test::apiFailureOf(container_.future(allAssessmentsProvider), std::chrono::minutes(1));
  EXPECT_EQ(error->code(), "ASSESSMENT_FETCH_ERROR");
  EXPECT_EQ(error->message(), "Failed to fetch all assessments: Not yours");

  // There is no invalidation here: signing out is enough to make the provider run again and fail
  // for a different reason.
  signOutUser();
  error = test::apiFailureOf(container_.future(allAssessmentsProvider), std::chrono::minutes(1));
  EXPECT_EQ(error->message(), "Failed to fetch all assessments: User not logged in");
}

TEST_F(AllAssessmentsProviderTest, AMissingCreationDateSortsAsNow) {
  backend_.respond("POST", "/go-api/assessments", 200,
                   R"([{"id":"old","createdAt":"2000-01-01T00:00:00.000Z"},{"id":"undated"},)"
                   R"({"id":"future","createdAt":"2999-01-01T00:00:00.000Z"}])");
  // The undated item lands between the years 2000 and 2999, which fits only if a missing date is
  // taken as the present time and not as the oldest or newest.
  const List all = load();
  ASSERT_EQ(all.size(), 3U);
  EXPECT_EQ(all[0]->id, "future");
  EXPECT_EQ(all[1]->id, "undated");
  EXPECT_EQ(all[2]->id, "old");
}

}  // namespace
}  // namespace tessarel::all_assessments_provider_test
