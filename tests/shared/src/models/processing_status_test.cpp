#include "shared/src/models/processing_status.h"

#include <gtest/gtest.h>

namespace tessarel {
namespace {

TEST(ProcessingStatusTest, TextsReadCaseBlindWithAliasesAndFallBackToNotStarted) {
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
  EXPECT_EQ(ProcessingStatus::fromString("PENDING").toJson(), "QUEUED");
  EXPECT_EQ(ProcessingStatus::fromString("PROCESSING").toJson(), "IN_PROGRESS");
  EXPECT_EQ(ProcessingStatus::fromString("FAILED").toJson(), "ERRORED");
  EXPECT_EQ(Json(ProcessingStatus(ProcessingStatus::underReview)).dump(), R"("UNDER_REVIEW")");
  EXPECT_EQ(ProcessingStatus(ProcessingStatus::underReview).toString(), "ProcessingStatus.underReview");
}

TEST(ProcessingStatusTest, EveryMemberReadsBackAsItself) {
  for (std::size_t i = 0; i < ProcessingStatus::kCount; ++i) {
    const ProcessingStatus status = static_cast<ProcessingStatus::Value>(i);
    EXPECT_EQ(ProcessingStatus::fromString(status.toJson()), status) << status.toString();
  }
}

}  // namespace
}  // namespace tessarel
