#include "app/services/providers/report_format_upgrade.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/report_document_task_provider.h"
#include "app/services/providers/reports_version_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/report.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::report_format_upgrade_test {
namespace {

class ReportFormatUpgradeTest : public test::ProvidersTest {
 protected:
  static Report markdownReport() {
    Report report;
    report.id = "r1";
    report.contentFormat = ContentFormat::markdown;
    return report;
  }

  static std::size_t conversionFailureLines() {
    std::size_t lines = 0;
    for (const std::string& message : loggedMessages()) {
      if (message.starts_with(kReportConversionFailedLog + std::string("r1: "))) ++lines;
    }
    return lines;
  }
};

struct UpgradeCase {
  const char* label;
  unsigned convertStatus;
  std::string reread;
  bool converted;
  int versionBumps;
};

TEST_F(ReportFormatUpgradeTest, AConvertedReportIsGivenAndBumpsTheVersionWhileAFailureGivesNoneAndIsLogged) {
  const std::vector<UpgradeCase> cases = {
      {"converted", 200, R"({"id":"r1","contentFormat":"HTML"})", true, 1},
      {"the server refuses", 500, R"({"id":"r1","contentFormat":"HTML"})", false, 0},
      {"still markdown after the re-read", 200, R"({"id":"r1","contentFormat":"MARKDOWN"})", false, 0},
  };
  for (const UpgradeCase& row : cases) {
    SCOPED_TRACE(row.label);
    backend_.respond("POST", "/go-api/reports/r1/convert-format", row.convertStatus, "{}");
    backend_.respond("GET", "/go-api/reports/r1", 200, row.reread);
    const int before = container_.read(reportsVersionProvider);
    const std::size_t failuresBefore = conversionFailureLines();
    std::vector<std::optional<ReportDocumentTask>> tasks;
    platform::ProviderSubscription watching =
        container_.listen(reportDocumentTaskProvider("r1"),
                          [&tasks](const std::optional<ReportDocumentTask>*,
                                   const std::optional<ReportDocumentTask>& next) { tasks.push_back(next); });
    const std::optional<Report> result =
        test::runUntilComplete(upgradeReportFormat(container_, markdownReport()), std::chrono::seconds(10));
    EXPECT_EQ(result.has_value(), row.converted);
    EXPECT_EQ(container_.read(reportsVersionProvider) - before, row.versionBumps);
    ASSERT_EQ(tasks.size(), 2U);
    EXPECT_EQ(tasks[0], ReportDocumentTask{kReportConversionTaskLabel});
    EXPECT_EQ(tasks[1], std::nullopt);
    EXPECT_EQ(conversionFailureLines(), failuresBefore + (row.converted ? 0U : 1U));
    if (!row.converted) {
      std::string line;
      for (const std::string& message : loggedMessages()) {
        if (message.starts_with(kReportConversionFailedLog + std::string("r1: "))) line = message;
      }
      EXPECT_NE(line.find("\n"), std::string::npos) << "what was thrown follows a line feed: " << line;
    }
    EXPECT_EQ(backend_.requestCount("POST", "/go-api/reports/r1/convert-format"), 1U) << "never repeated";
    backend_.clearRequests();
  }
}

}  // namespace
}  // namespace tessarel::report_format_upgrade_test
