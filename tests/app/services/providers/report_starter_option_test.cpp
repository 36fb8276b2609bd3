#include "app/services/providers/report_starter_option.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/services/api/reports_api.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/report_template.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::report_starter_option_test {
namespace {

std::shared_ptr<ReportTemplate> savedTemplate(std::string id, std::string name, std::string title = {},
                                              std::size_t sections = 0) {
  auto record = std::make_shared<ReportTemplate>();
  record->id = std::move(id);
  record->name = std::move(name);
  record->title = std::move(title);
  record->renderTemplate = "data-driven";
  record->sections.resize(sections);
  return record;
}

std::shared_ptr<ReportStyle> style(std::string name, std::string title = {}, std::string description = {}) {
  auto record = std::make_shared<ReportStyle>();
  record->name = std::move(name);
  record->title = std::move(title);
  record->description = std::move(description);
  record->renderTemplate = "classic";
  record->source = "system";
  return record;
}

TEST(ReportStarterOptionTest, EachKindNamesDescribesAndTagsItself) {
  struct Case {
    const char* label;
    ReportStarterOption option;
    std::string id, title, description, tag;
    std::optional<std::size_t> sections;
  };
  const std::vector<Case> cases = {
      {"template with a title",
       {savedTemplate("t-1", "roof", "Roof report", 3), nullptr},
       "t-1",
       "Roof report",
       "Your saved template, copied complete with its layout and wording.",
       "Saved template",
       3},
      {"template without a title or sections",
       {savedTemplate("t-2", "plain"), nullptr},
       "t-2",
       "plain",
       "Your saved template, copied complete with its layout and wording.",
       "Saved template",
       std::nullopt},
      {"style",
       {nullptr, style("scope-of-works", "", "Works to do")},
       "scope-of-works",
       "scope-of-works",
       "Works to do",
       "Built-in",
       std::nullopt},
      {"style without description",
       {nullptr, style("insurance", "Insurance")},
       "insurance",
       "Insurance",
       "Standard section structure for this kind of report.",
       "Built-in",
       std::nullopt},
      {"blank",
       {},
       "blank",
       "Blank report",
       "An empty document. Add your own headings and sections as you go.",
       "Empty",
       std::nullopt},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(row.option.id(), row.id) << row.label;
    EXPECT_EQ(row.option.title(), row.title) << row.label;
    EXPECT_EQ(row.option.description(), row.description) << row.label;
    EXPECT_EQ(row.option.kindTag(), row.tag) << row.label;
    EXPECT_EQ(row.option.sectionCount(), row.sections) << row.label;
  }
}

TEST(ReportStarterOptionTest, ATemplateSendsItsIdNameAndRenderTemplateAndABlankUnnamedStartSendsNone) {
  const ReportCreationChoice fromTemplate{{savedTemplate("t-1", "roof"), nullptr}, "Roof", nullptr};
  EXPECT_EQ(newReportBody(newReportFieldsFor(fromTemplate, "logo-1")).dump(),
            R"({"name":"Roof","contentFormat":"HTML","status":"NOT_STARTED","reportStyle":"roof",)"
            R"("renderTemplate":"data-driven","templateId":"t-1","brandLogoId":"logo-1"})");
  const ReportCreationChoice fromStyle{{nullptr, style("scope-of-works")}, "", nullptr};
  EXPECT_EQ(
      newReportBody(newReportFieldsFor(fromStyle, std::nullopt)).dump(),
      R"({"contentFormat":"HTML","status":"NOT_STARTED","reportStyle":"scope-of-works","renderTemplate":"classic"})");
  const ReportCreationChoice blank{{}, "", nullptr};
  EXPECT_EQ(newReportBody(newReportFieldsFor(blank, std::nullopt)).dump(),
            R"({"contentFormat":"HTML","status":"NOT_STARTED"})");
}

class ReportStarterOptionsProviderTest : public test::ProvidersTest {
 protected:
  std::vector<ReportStarterOption> load() {
    watching_ = watch(reportStarterOptionsProvider);
    return test::runUntilComplete(container_.future(reportStarterOptionsProvider));
  }

  platform::ProviderSubscription watching_;
};

TEST_F(ReportStarterOptionsProviderTest, TemplatesComeFirstThenOnlyTheSystemStylesThenTheBlankOption) {
  backend_.respond("GET", "/go-api/report-templates", 200,
                   R"({"templates":[{"id":"t-1","name":"roof"},{"id":"t-2","name":"fence"}]})");
  backend_.respond("GET", "/go-api/reports/report-styles", 200,
                   R"({"styles":[{"name":"scope-of-works","source":"system"},{"name":"mine","source":"user"},)"
                   R"({"name":"shouty","source":"System"}]})");
  std::vector<std::string> ids;
  for (const ReportStarterOption& option : load()) ids.push_back(option.id());
  EXPECT_EQ(ids, (std::vector<std::string>{"t-1", "t-2", "scope-of-works", "blank"}));
}

TEST_F(ReportStarterOptionsProviderTest, EitherListFailingFailsTheOptions) {
  backend_.respond("GET", "/go-api/report-templates", 200, R"({"templates":[]})");
  backend_.respond("GET", "/go-api/reports/report-styles", 403, R"({"message":"No styles"})");
  EXPECT_THROW((void)load(), AuthorizationError);
}

}  // namespace
}  // namespace tessarel::report_starter_option_test
