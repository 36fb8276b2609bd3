// The per-document holders of the report and template bodies, and the system report styles, against the fake
// backend: what they start from, that they outlive their readers, and what the styles keep.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/api/reports_api.h"
#include "app/services/providers/report_canvas_refresh_provider.h"
#include "app/services/providers/report_edit_scope_provider.h"
#include "app/services/providers/report_template_edit_scope_provider.h"
#include "app/services/providers/system_report_styles_provider.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "platform/state/provider_container.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::report_document_providers_test {
namespace {

class ReportDocumentProvidersTest : public test::ProvidersTest {};

TEST_F(ReportDocumentProvidersTest, EachDocumentStartsWithNoPinAndAZeroCounterAndKeepsItsOwnWhenUnwatched) {
  EXPECT_EQ(container_.read(reportEditScopeProvider("r1")), std::nullopt);
  EXPECT_EQ(container_.read(reportTemplateEditScopeProvider("t1")), std::nullopt);
  EXPECT_EQ(container_.read(reportCanvasRefreshProvider("r1")), 0);
  EXPECT_EQ(container_.read(reportTemplateCanvasRefreshProvider("t1")), 0);

  {
    platform::ProviderSubscription watching = watch(reportCanvasRefreshProvider("r1"));
    platform::ProviderSubscription watchingTemplate = watch(reportTemplateCanvasRefreshProvider("t1"));
    platform::ProviderSubscription pinWatch = watch(reportTemplateEditScopeProvider("t1"));
    container_.notifier(reportCanvasRefreshProvider("r1")).update([](int& value) { ++value; });
    container_.notifier(reportTemplateCanvasRefreshProvider("t1")).update([](int& value) { value += 2; });
    container_.notifier(reportTemplateEditScopeProvider("t1"))
        .set(ReportTemplateAnchoredEdit("Bolder", "", ReportTemplateEditConstraint("t1", "block-3")));
  }
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });

  EXPECT_EQ(container_.read(reportCanvasRefreshProvider("r1")), 1) << "kept once nobody watches";
  EXPECT_EQ(container_.read(reportTemplateCanvasRefreshProvider("t1")), 2);
  ASSERT_TRUE(container_.read(reportTemplateEditScopeProvider("t1")).has_value());
  EXPECT_EQ(container_.read(reportTemplateEditScopeProvider("t1"))->anchor(), "block-3");
  EXPECT_EQ(container_.read(reportCanvasRefreshProvider("r2")), 0) << "one counter per report";
  EXPECT_EQ(container_.read(reportTemplateCanvasRefreshProvider("r1")), 0) << "templates count apart from reports";
}

class SystemReportStylesProviderTest : public test::ProvidersTest {
 protected:
  std::vector<std::shared_ptr<ReportStyle>> load() {
    watching_ = watch(systemReportStylesProvider);
    return test::runUntilComplete(container_.future(systemReportStylesProvider));
  }

  platform::ProviderSubscription watching_;
};

TEST_F(SystemReportStylesProviderTest, OnlySourcesThatAreExactlySystemStayInTheServersOrder) {
  struct Case {
    const char* label;
    std::string styles;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"mixed sources",
       R"([{"name":"b","source":"system"},{"name":"mine","source":"user"},{"name":"a","source":"system"},)"
       R"({"name":"loud","source":"System"},{"name":"blank","source":""},{"name":"none"}])",
       {"b", "a"}},
      {"no system style", R"([{"name":"mine","source":"user"},{"name":"loud","source":"SYSTEM"}])", {}},
      {"no styles", "[]", {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    backend_.respond("GET", "/go-api/reports/report-styles", 200, R"({"styles":)" + row.styles + "}");
    container_.invalidate(systemReportStylesProvider);
    std::vector<std::string> names;
    for (const std::shared_ptr<ReportStyle>& style : load()) names.push_back(style->name);
    EXPECT_EQ(names, row.names);
  }
}

TEST_F(SystemReportStylesProviderTest, AFailingListIsTheProvidersError) {
  backend_.respond("GET", "/go-api/reports/report-styles", 403, R"({"message":"No styles"})");
  EXPECT_THROW((void)load(), AuthorizationError);
  EXPECT_NE(container_.read(systemReportStylesProvider).error(), nullptr);
}

TEST_F(SystemReportStylesProviderTest, LoadingEveryStyleKeepsAllSourcesAndFailsWithTheList) {
  backend_.respond("GET", "/go-api/reports/report-styles", 200,
                   R"({"styles":[{"name":"mine","source":"user"},{"name":"b","source":"system"},{"name":"none"}]})");
  std::vector<std::string> names;
  for (const std::shared_ptr<ReportStyle>& style : test::runUntilComplete(loadReportStyles(container_)))
    names.push_back(style->name);
  EXPECT_EQ(names, (std::vector<std::string>{"mine", "b", "none"}));
  backend_.respond("GET", "/go-api/reports/report-styles", 403, R"({"message":"No styles"})");
  EXPECT_THROW((void)test::runUntilComplete(loadReportStyles(container_)), AuthorizationError);
}

}  // namespace
}  // namespace tessarel::report_document_providers_test
