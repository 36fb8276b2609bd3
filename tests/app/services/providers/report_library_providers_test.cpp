#include "app/services/providers/report_library_providers.h"

#include <gtest/gtest.h>

#include "platform/state/provider_container.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/shared/src/api/fake_auth_controller.h"

namespace tessarel::report_library_providers_test {
namespace {

class ReportLibraryProvidersTest : public test::ApiClientTest {};

// The lists that screens watch fetch once per version and again when whoever changed the data bumps it.
TEST_F(ReportLibraryProvidersTest, TheLibraryListsFetchAgainWhenTheirVersionChanges) {
  test::ScopedFakeAuthSeam seam;
  platform::ProviderContainer container;
  container.notifier(test::fakeAuthControllerProvider).signIn("u1");
  backend_.respond("GET", "/go-api/report-templates", 200, R"({"templates":[{"id":"t1"}]})");
  backend_.respond("GET", "/go-api/reports/render-templates", 200, R"({"renderTemplates":[{"id":"classic"}]})");
  backend_.respond("GET", "/go-api/report-snippets", 200, R"({"snippets":[{"id":"s1","kind":"terms"}]})");
  platform::ProviderSubscription templates = container.listen(reportTemplatesProvider, [](const auto&, const auto&) {});
  platform::ProviderSubscription renders = container.listen(renderTemplatesProvider, [](const auto&, const auto&) {});
  platform::ProviderSubscription snippets = container.listen(reportSnippetsProvider, [](const auto&, const auto&) {});

  EXPECT_EQ(test::runUntilComplete(container.future(reportTemplatesProvider)).at(0)->id, "t1");
  EXPECT_EQ(test::runUntilComplete(container.future(renderTemplatesProvider)).at(0)->id, "classic");
  EXPECT_EQ(test::runUntilComplete(container.future(reportSnippetsProvider)).kinds(),
            std::vector<std::string>{"TERMS"});

  container.notifier(reportTemplatesVersionProvider).update([](int& version) { ++version; });
  container.notifier(reportSnippetsVersionProvider).update([](int& version) { ++version; });
  (void)test::runUntilComplete(container.future(reportTemplatesProvider));
  (void)test::runUntilComplete(container.future(reportSnippetsProvider));
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/report-templates"), 2u);
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/report-snippets"), 2u);
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports/render-templates"), 1u);
  EXPECT_EQ(backend_.requests().back().headers.get("Authorization"),
            "Bearer " + test::FakeAuthController::tokenFor("u1", 0));
}

}  // namespace
}  // namespace tessarel::report_library_providers_test
