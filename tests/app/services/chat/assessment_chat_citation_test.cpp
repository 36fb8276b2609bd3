/*
 * Checks the decisions behind a click on a chat citation, without router or backend.
 * routeAssessmentCitation() turns a link into a route, citationJumpToast() turns a jump's result
 * into a message, and hasStoredObject() decides whether a file can be opened as a whole.
 */
#include "app/services/chat/assessment_chat_citation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"

namespace tessarel::assessment_chat_citation_test {
namespace {

using Route = AssessmentCitationRoute;

TEST(AssessmentChatCitationTest, ACitationLinkLeadsOutsideOnlyToHttpOrHttpsAddresses) {
  const struct {
    const char* target;
    // Empty where the target is not a citation link and no link comes back.
    std::optional<Route> route;
  } cases[] = {
      {"citation:?url=https%3A%2F%2Fexample.org%2Fspec", Route::openExternal},
      {"citation:?url=http%3A%2F%2Fexample.org", Route::openExternal},
      {"citation:?type=assessment_file&file=f1", Route::openWholeFile},
      {"citation:?file=f1&page=3", Route::jump},
      {"citation:?image=i1", Route::jump},
      // Must not open outside the application.
      {"citation:?url=javascript%3Aalert(1)&file=f1&page=2", Route::jump},
      {"citation:?url=file%3A%2F%2F%2Fetc%2Fpasswd", Route::jump},
      {"citation:?url=mailto%3Aa%40b.nz", Route::jump},
      // No citation at all.
      {"https://example.org", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<AssessmentCitationLink> link = routeAssessmentCitation(c.target, "Spec");
    // Folds the link into an optional route, so rows with and without a link share one comparison.
    EXPECT_EQ(link ? std::optional<Route>(link->route) : std::nullopt, c.route) << c.target;
  }
}

TEST(AssessmentChatCitationTest, AFailedJumpSaysWhatWasUnavailable) {
  using Toast = std::optional<std::pair<ChatNotifyLevel, std::string>>;
  // Rows without a toast are jumps that reached something; only the three failures speak, and the
  // unsupported image is a warning rather than an error.
  const struct {
    CitationJumpResult result;
    Toast toast;
  } cases[] = {
      {CitationJumpResult::unsupportedImage,
       Toast({ChatNotifyLevel::warning, "Image citation navigation is unavailable"})},
      {CitationJumpResult::missingFile, Toast({ChatNotifyLevel::error, "Citation file is unavailable"})},
      {CitationJumpResult::missingTarget, Toast({ChatNotifyLevel::error, "Citation target is unavailable"})},
      {CitationJumpResult::documentFile, std::nullopt},
      {CitationJumpResult::documentPage, std::nullopt},
      {CitationJumpResult::highlightedMeasurement, std::nullopt},
      {CitationJumpResult::lineItem, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(citationJumpToast(c.result), c.toast) << toString(c.result);
}

TEST(AssessmentChatCitationTest, AWholeFileOpensOnlyWithAStoredObjectKey) {
  EXPECT_TRUE(hasStoredObject(AssessmentFile(std::make_shared<S3Object>("o1", "bucket", "k/plan.pdf"), "f1", "p")));
  // A key of blanks alone counts as no key.
  EXPECT_FALSE(hasStoredObject(AssessmentFile(std::make_shared<S3Object>("o1", "bucket", "  "), "f1", "p")));
  EXPECT_FALSE(hasStoredObject(AssessmentFile(nullptr, "f1", "p")));
}

}  // namespace
}  // namespace tessarel::assessment_chat_citation_test
