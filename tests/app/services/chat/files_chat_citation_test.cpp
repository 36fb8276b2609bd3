#include "app/services/chat/files_chat_citation.h"

#include <gtest/gtest.h>

#include <optional>

namespace tessarel::files_chat_citation_test {
namespace {

TEST(FilesChatCitationTest, ThePreviewOpensTheCitedPageCountedFromZero) {
  const struct {
    std::optional<std::int64_t> page;
    std::int64_t index;
  } cases[] = {{std::nullopt, 0}, {0, 0}, {-3, 0}, {1, 0}, {5, 4}};
  for (const auto& c : cases) EXPECT_EQ(filesCitationPageIndex(c.page), c.index) << c.page.value_or(-99);
}

}  // namespace
}  // namespace tessarel::files_chat_citation_test
