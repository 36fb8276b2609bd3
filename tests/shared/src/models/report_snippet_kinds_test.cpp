#include "shared/src/models/report_snippet_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tessarel {
namespace {

TEST(ReportSnippetKindsTest, NormalisingTrimsCollapsesBlanksAndUpperCases) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {" terms ", "TERMS"},           {"schedule \t\n notes", "SCHEDULE NOTES"}, {"", ""}, {"   ", ""},
      {"Caf\xC3\xA9", "CAF\xC3\x89"},
  };
  for (const auto& [kind, expected] : cases) EXPECT_EQ(ReportSnippetKinds::normalize(kind), expected) << kind;
}

}  // namespace
}  // namespace tessarel
