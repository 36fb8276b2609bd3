/*
 * Checks the path from a processing status to the chip's face, from the face to its label, and
 * whether the chip shows at all. The three are tested together in one table so that they cannot
 * drift apart.
 */
#include "app/screens/assessments/tender/tender_status_chip_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tessarel::tender_status_chip_rules_test {
namespace {

struct ChipCase {
  std::optional<ProcessingStatus> status;
  TenderStatusChipFace face;
  const char* label;
};

// A blank face is not a hidden one: indexing and cancelled have no label, yet tenderStatusShown is
// true for them. No status at all behaves like notStarted.
TEST(TenderStatusChipRules, EachStatusHasItsFace) {
  const std::vector<ChipCase> cases = {
      {std::nullopt, TenderStatusChipFace::hidden, ""},
      {ProcessingStatus::notStarted, TenderStatusChipFace::hidden, ""},
      {ProcessingStatus::succeeded, TenderStatusChipFace::hidden, ""},
      {ProcessingStatus::inProgress, TenderStatusChipFace::spinner, ""},
      {ProcessingStatus::queued, TenderStatusChipFace::queued, "Queued"},
      {ProcessingStatus::errored, TenderStatusChipFace::failed, "Failed"},
      {ProcessingStatus::indexing, TenderStatusChipFace::blank, ""},
      {ProcessingStatus::cancelled, TenderStatusChipFace::blank, ""},
  };
  for (const ChipCase& c : cases) {
    const std::string name = c.status ? c.status->toString() : "none";
    EXPECT_EQ(tenderStatusChipFaceFor(c.status), c.face) << name;
    EXPECT_EQ(tenderStatusChipLabel(c.face), c.label) << name;
    EXPECT_EQ(tenderStatusShown(c.status), c.face != TenderStatusChipFace::hidden) << name;
  }
}

}  // namespace
}  // namespace tessarel::tender_status_chip_rules_test
