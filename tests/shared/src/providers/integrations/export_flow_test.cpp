// What the export dialog decides without a window: the offered targets, the request of an integration export, the
// line-item download's URL and file name, and the download through the save-file dialog.

#include "shared/src/providers/integrations/export_flow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/channels/file_selector_client.h"
#include "plugins/file_selector/file_selector_plugin.h"
#include "shared/src/models/integrations/generic_integration_settings.h"
#include "shared/src/services/integrations/integration_registry.h"
#include "tests/platform/channels/plugin_host.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/hostile_file_names.h"
#include "tests/support/sandbox.h"

namespace tessarel {
namespace {

std::shared_ptr<const Integration> exportAccount(const std::string& id, const std::string& instanceId,
                                                 const std::string& name, bool isDefault, bool enabled = true) {
  const Json settings{
      {"instanceId", instanceId}, {"displayName", name}, {"isEnabled", enabled}, {"isDefault", isDefault}};
  // Goes through the settings JSON and the registry, so the accounts are parsed the same way as
  // saved ones.
  return IntegrationRegistry::build(id, integrationSettingsFromJson(settings, id));
}

// Flattens the list into one line so that order, label, default mark and value are compared
// together; a default account reads "Fergus - B* = fergus:b".
std::string targetLine(const std::vector<ExportTarget>& targets) {
  std::string line;
  for (const ExportTarget& target : targets) {
    line += (line.empty() ? "" : " | ") + target.label + (target.isDefault ? "*" : "") + " = " + target.value;
  }
  return line;
}

TEST(ExportFlowTest, TheTargetsAreTheEnabledAccountsDefaultFirstThenTheFileExports) {
  const IntegrationsState none;
  EXPECT_EQ(targetLine(exportTargetsFor(none, false)), "CSV Export = csv | XLSX Export = xlsx");
  // B is listed after A but is the default, so it moves to the front. The disabled account and the
  // whole xero entry drop out. The account with an empty instance id stays, with nothing after the
  // colon in its value and no instanceId on the target.
  const IntegrationsState listed = none.copyWith(
      false, std::nullopt,
      IntegrationsMap{
          {"fergus",
           {exportAccount("fergus", "a", "A", false), exportAccount("fergus", "b", "B", true),
            exportAccount("fergus", "off", "Off", false, false), exportAccount("fergus", "", "Fergus", false)}},
          {"xero", {exportAccount("xero", "x", "Xero", false, false)}}});
  // The second argument adds the two material lists; the call above passes false and gets only the
  // CSV and XLSX exports.
  const std::vector<ExportTarget> targets = exportTargetsFor(listed, true);
  EXPECT_EQ(targetLine(targets),
            "Fergus - B* = fergus:b | Fergus - A = fergus:a | Fergus = fergus: | CSV Export = csv | "
            "XLSX Export = xlsx | Material List (CSV) = material-list-csv | Material List (XLSX) = material-list-xlsx");
  EXPECT_EQ(targets[0].instanceId, "b");
  EXPECT_EQ(targets[2].instanceId, std::nullopt);
}

TEST(ExportFlowTest, TheRequestTakesTheOptionsOfItsIntegration) {
  // One bag of options goes to every integration, and each takes only the keys it knows: Xero
  // picks contactId, while Fergus ignores contactId and groupBy.
  const Json options{{"customerId", "12"}, {"jobId", "x"}, {"contactId", "c"}, {"groupBy", "section"}};
  // Fergus sends its ids as numbers, so "12" becomes 12 and the non-numeric "x" becomes 0.
  // QuickBooks below keeps "12" as a string. With no options the overrides key is left out
  // altogether.
  EXPECT_EQ(exportRequestFor("fergus", "A", options)->toJson().dump(),
            R"({"assessmentId":"A","overrides":{"customerId":12,"jobId":0}})");
  EXPECT_EQ(exportRequestFor("fergus", "A", Json::object())->toJson().dump(), R"({"assessmentId":"A"})");
  EXPECT_EQ(exportRequestFor("xero", "A", options)->toJson().dump(), R"({"assessmentId":"A","contactId":"c"})");
  EXPECT_EQ(exportRequestFor("quickbooks", "A", options)->toJson().dump(),
            R"({"assessmentId":"A","overrides":{"customerId":"12","groupBy":"section"}})");
  // An id of the wrong JSON type is not converted; building the request throws before anything
  // could be sent.
  EXPECT_THROW((void)exportRequestFor("myob", "A", Json{{"customerUid", 3}}), JsonTypeError);
}

TEST(ExportFlowTest, TheFileNameIsTheHeadersSafeBaseNameElseTheFallback) {
  const LineItemExportFormat& csv = *lineItemExportFormatFor("csv");
  const LineItemExportFormat& materials = *lineItemExportFormatFor("material-list-xlsx");
  const struct {
    std::optional<std::string> header;
    const LineItemExportFormat* format;
    std::string name;
  } cases[] = {
      {R"(attachment; filename="Job 12.csv")", &csv, "Job 12.csv"},
      {"attachment; filename=plain.csv; size=3", &csv, "plain.csv; size=3"},
      {R"(attachment; filename="../../evil.csv")", &csv, "evil.csv"},
      {R"(attachment; filename="..")", &csv, "lineitems_export.csv"},
      {R"(attachment; filename="")", &csv, "lineitems_export.csv"},
      {"attachment", &csv, "lineitems_export.csv"},
      {std::nullopt, &csv, "lineitems_export.csv"},
      {std::nullopt, &materials, "material_list_export.xlsx"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.header.value_or("(none)"));
    EXPECT_EQ(exportFileName(row.header, *row.format), row.name);
  }
}

TEST(ExportFlowTest, EveryHostileNameInTheHeaderBecomesOneSafeFileName) {
  const LineItemExportFormat& csv = *lineItemExportFormatFor("csv");
  for (const test::HostileFileName& row : test::hostileFileNames()) {
    SCOPED_TRACE(row.label);
    // An empty safe name in the table means that nothing usable remains of the hostile one, and
    // the fallback is expected.
    EXPECT_EQ(exportFileName("attachment; filename=\"" + row.name + "\"", csv),
              row.safe.empty() ? "lineitems_export.csv" : row.safe);
  }
}

TEST(ExportFlowTest, TheLineItemReportKeepsTheColumnsOrderAndNameAndNeedsATaxRateForTheTotal) {
  std::set<std::string> selected = defaultLineItemExportColumns();
  EXPECT_EQ(lineItemExportReport(selected, false, true, true).dump(),
            R"({"columns":["Level","Name","Type","Quantity","Unit","Unit Price","Total Cost","Source"],)"
            R"("hideLeafItems":false,"includeTotalWithTax":true})");
  // The set sorts Discount before Margin, yet the report lists Margin first: the order comes from
  // the fixed column list and not from the selection.
  selected.insert("Discount");
  selected.insert("Margin");
  // The third argument asks for the total with tax and the fourth says whether there is a rate.
  // Asking without a rate yields false, since there is nothing to add.
  EXPECT_EQ(lineItemExportReport(selected, true, true, false).dump(),
            R"({"columns":["Level","Name","Type","Quantity","Unit","Unit Price","Margin","Discount","Total Cost",)"
            R"("Source"],"hideLeafItems":true,"includeTotalWithTax":false})");
  // Even an empty selection keeps the Name column.
  EXPECT_EQ(lineItemExportReport({}, false, false, true).at("columns").dump(), R"(["Name"])");
}

// The arguments are pairs of rate and name for the assessment, the company and the user. Each half
// is resolved by itself: in the second case the rate 0.2 is the assessment's while the name "Tax"
// comes from the user, as neither of the others has one.
TEST(ExportFlowTest, TheTaxComesFromTheAssessmentThenTheCompanyThenTheUser) {
  const ExportTaxDefaults company = exportTaxDefaults(std::nullopt, std::nullopt, 0.1, "VAT", 0.15, "GST");
  EXPECT_EQ(company.rate, 0.1);
  EXPECT_EQ(company.name, "VAT");
  const ExportTaxDefaults assessment = exportTaxDefaults(0.2, std::nullopt, 0.1, std::nullopt, 0.15, "Tax");
  EXPECT_EQ(assessment.rate, 0.2);
  EXPECT_EQ(assessment.name, "Tax");
  const ExportTaxDefaults none =
      exportTaxDefaults(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  // A missing rate stays missing, whereas a missing name falls back to "GST".
  EXPECT_EQ(none.rate, std::nullopt);
  EXPECT_EQ(none.name, "GST");
}

class ExportDownloadTest : public test::SignedInBackendTest {
 protected:
  ExportDownloadTest() {
    test::startRecordingLogs();
    host_.registerPlugin(file_selector_plugin_register_with_registrar);
  }

  std::shared_ptr<HttpClientWrapper> client() {
    return test::runUntilComplete(container_.future(httpClientControllerProvider));
  }

  test::PluginHost host_;
  // Built from host_.transport(), so it must stay declared after host_: members are initialised in
  // declaration order.
  platform::FileSelectorClient selector_{host_.transport()};
};

TEST_F(ExportDownloadTest, ALineItemDownloadSendsTheReportedOptionsAndSavesUnderTheHeadersName) {
  test::FakeResponse answer{.status = 200, .body = "Level,Name\n", .contentType = "text/csv"};
  answer.headers.add("Content-Disposition", R"(attachment; filename="Job 12.csv")");
  backend_.on("GET", "/go-api/assessments/A 1/line-items-csv", [answer](const test::FakeRequest&) { return answer; });
  const Json options{{"columns", {"Level", "Name", "Type", "Quantity", "Unit", "Unit Price", "Total Cost", "Source"}},
                     {"hideLeafItems", false},
                     {"includeTotalWithTax", true}};
  // The future must not be awaited yet. It completes only after the save dialog is answered, so
  // waiting here would block the test before it could answer.
  auto downloading = downloadLineItemExport(client(), selector_, "A 1", "csv", options);
  GtkFileChooserDialog* dialog = test::PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  // GTK returns a newly allocated string that the caller has to free.
  gchar* suggested = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog));
  EXPECT_STREQ(suggested, "Job 12.csv");
  g_free(suggested);
  const std::string target = (test::sandboxDir() / "saved.csv").string();
  // Answering with a path accepts the dialog, and the download then writes the body there and
  // yields true.
  test::PluginHost::answer(dialog, target);
  EXPECT_TRUE(test::runUntilComplete(downloading));
  const test::FakeRequest& request = onlyRequest();
  // The column array travels as one comma-joined value and the booleans as the words true and
  // false.
  EXPECT_EQ(request.queryParams.at("columns"), "Level,Name,Type,Quantity,Unit,Unit Price,Total Cost,Source");
  EXPECT_EQ(request.queryParams.at("hideLeafItems"), "false");
  EXPECT_EQ(request.queryParams.at("includeTotalWithTax"), "true");
  std::stringstream saved;
  saved << std::ifstream(target).rdbuf();
  EXPECT_EQ(saved.str(), "Level,Name\n");
}

TEST_F(ExportDownloadTest, AHeadersNameTooLongForAFileSystemIsOfferedCutWithItsExtension) {
  test::FakeResponse answer{.status = 200, .body = "Level\n", .contentType = "text/csv"};
  // The base name has 304 characters. It is cut to 255, the usual limit for one file name, by
  // shortening the stem and keeping the extension: 251 + 4.
  answer.headers.add("Content-Disposition", "attachment; filename=\"../" + std::string(300, 'j') + ".csv\"");
  backend_.on("GET", "/go-api/assessments/A/line-items-csv", [answer](const test::FakeRequest&) { return answer; });
  auto downloading = downloadLineItemExport(client(), selector_, "A", "csv", Json::object());
  GtkFileChooserDialog* dialog = test::PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  gchar* suggested = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog));
  EXPECT_EQ(std::string(suggested), std::string(251, 'j') + ".csv");
  g_free(suggested);
  // Answering without a path cancels the dialog. The download then completes with false instead of
  // failing.
  test::PluginHost::answer(dialog);
  EXPECT_FALSE(test::runUntilComplete(downloading));
}

TEST_F(ExportDownloadTest, AMaterialListSendsNoQueryAndACancelledSaveIsNotSaved) {
  backend_.respond("GET", "/go-api/assessments/A/material-list-xlsx", 200, "PK");
  auto downloading = downloadLineItemExport(client(), selector_, "A", "material-list-xlsx", Json::object());
  GtkFileChooserDialog* dialog = test::PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  gchar* suggested = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog));
  EXPECT_STREQ(suggested, "material_list_export.xlsx");
  g_free(suggested);
  test::PluginHost::answer(dialog);
  EXPECT_FALSE(test::runUntilComplete(downloading));
  // With empty options no query string is added at all.
  EXPECT_EQ(onlyRequest().query, "");
}

}  // namespace
}  // namespace tessarel
