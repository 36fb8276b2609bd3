/*
 * Checks the fallback wording for wire values: separators become spaces and only the first letter
 * stays a capital. Text that already has spaces, or has a leading, doubled or trailing separator,
 * isn't taken for a wire value and comes back unchanged.
 */
#include "shared/src/models/model_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel {
namespace {

TEST(ModelTextTest, AWireValueWithoutALabelReadsAsPlainWordsAndAPersonsTextStaysAsWritten) {
  struct Case {
    std::string wire;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"PENDING_APPROVAL", "Pending approval"},
      {"IN_PROGRESS", "In progress"},
      {"SUBMITTED", "Submitted"},
      {"OWNER", "Owner"},
      {"invoice.submitted", "Invoice submitted"},
      {"step.approved-by_owner", "Step approved by owner"},
      {"tier2", "Tier2"},
      {"Site Manager", "Site Manager"},
      {"Waiting for parts", "Waiting for parts"},
      {"_PRIVATE", "_PRIVATE"},
      {"A__B", "A__B"},
      {"DONE.", "DONE."},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(wireValueWords(c.wire), c.shown) << c.wire;
}

}  // namespace
}  // namespace tessarel
