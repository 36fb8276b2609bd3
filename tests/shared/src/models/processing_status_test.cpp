/*
 * Covers the mapping between status text and members. Reading is lenient and falls back to a
 * default instead of failing, while writing gives one fixed text per member. The last test ties
 * the table to the declared enumeration.
 */
#include "shared/src/models/processing_status.h"

#include <gtest/gtest.h>

namespace tessarel::processing_status_test {
namespace {

TEST(ProcessingStatusTest, TextsReadCaseBlindWithAliasesAndFallBackToNotStarted) {
  // Letter case is ignored but spacing is not: "in progress" with a blank and " QUEUED" with a
  // leading one both end as notStarted.
  const struct {
    std::optional<std::string_view> text;
    ProcessingStatus status;
  } cases[] = {
      {"IN_PROGRESS", ProcessingStatus::inProgress},
      {"in_progress", ProcessingStatus::inProgress},
      {"processing", ProcessingStatus::inProgress},
      {"PENDING", ProcessingStatus::queued},
      {"Failed", ProcessingStatus::errored},
      {"in progress", ProcessingStatus::notStarted},
      {"", ProcessingStatus::notStarted},
      {" QUEUED", ProcessingStatus::notStarted},
      {"whatever", ProcessingStatus::notStarted},
      {std::nullopt, ProcessingStatus::notStarted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.value_or("(none)"));
    EXPECT_EQ(ProcessingStatus::fromString(c.text), c.status);
  }
}

TEST(ProcessingStatusTest, AliasesAreWrittenAsTheirMembersWireValue) {
  // An alias does not survive a round trip: PENDING reads as queued and is written as QUEUED.
  EXPECT_EQ(ProcessingStatus::fromString("PENDING").toJson(), "QUEUED");
  EXPECT_EQ(ProcessingStatus::fromString("PROCESSING").toJson(), "IN_PROGRESS");
  EXPECT_EQ(ProcessingStatus::fromString("FAILED").toJson(), "ERRORED");
  EXPECT_EQ(Json(ProcessingStatus(ProcessingStatus::underReview)).dump(), R"("UNDER_REVIEW")");
  EXPECT_EQ(ProcessingStatus(ProcessingStatus::underReview).toString(), "ProcessingStatus.underReview");
}

TEST(ProcessingStatusTest, EveryMemberReadsBackAsItselfAndEveryDeclaredMemberIsInTheTable) {
  const auto all = ProcessingStatus::values();
  // The size and the last member are both pinned, so appending a member means updating both lines.
  ASSERT_EQ(all.size(), 21u);
  EXPECT_EQ(all.back(), ProcessingStatus::backlog);
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The underlying value has to equal the table position, so values() must list members in
    // declaration order.
    EXPECT_EQ(static_cast<std::size_t>(ProcessingStatus::Value(all[i])), i) << all[i].toString();
    EXPECT_EQ(ProcessingStatus::fromString(all[i].toJson()), all[i]) << all[i].toString();
  }
}

}  // namespace
}  // namespace tessarel::processing_status_test
