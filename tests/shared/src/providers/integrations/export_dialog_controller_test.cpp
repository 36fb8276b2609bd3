// The export dialog's work against the fake backend on loopback in virtual time: one export however often it is
// pressed, also across a dialog made again, and how it ends for the dialog bound then.

#include "shared/src/providers/integrations/export_dialog_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shared/src/models/export_response.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel {
namespace {

constexpr const char* kXeroExportPath = "/go-api/integrations/xero/export/A";

// Binds the controller of assessment "A", the id that also ends the export path. The subscription
// stands in for an open dialog: closing it is the dialog going away, and binding again is a new
// one.
class ExportDialogControllerTest : public test::SignedInBackendTest {
 protected:
  ExportDialogControllerTest() { bind(); }

  // A dialog binds the controller, as a dialog made again does.
  void bind() {
    bound_ = container_.listen(exportDialogControllerProvider("A"), [](const std::uint64_t*, const std::uint64_t&) {});
  }
  // Looked up anew at each call, so that comparing addresses can show whether the provider kept
  // its controller.
  ExportDialogController& controller() { return container_.notifier(exportDialogControllerProvider("A")); }

  void pickXero() {
    controller().choose("xero", std::nullopt);
    controller().setOptions(Json{{"contactId", "c1"}, {"accountCode", "200"}});
  }
  void exportAndWait() {
    controller().startExport();
    // A failed assertion in this helper returns only from the helper; the calling test goes on.
    ASSERT_TRUE(test::runLoopUntil([this] { return !controller().exporting(); }));
  }

  platform::ProviderSubscription bound_;
};

TEST_F(ExportDialogControllerTest, ExportPressedAgainInADialogMadeAgainSendsOneExportWhoseAnswerWaitsForTheDialog) {
  test::FakeHold hold;
  // The handler captures a copy of hold while the test releases its own, so the copies share one
  // state.
  backend_.on("POST", kXeroExportPath, [hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"success":true,"message":"Invoice INV-7"})", .hold = hold};
  });
  pickXero();
  ExportDialogController* first = &controller();
  first->startExport();
  // Waits until the request has reached the backend, so the dialog closes with the export truly
  // under way.
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 1; }));
  bound_.close();
  bind();
  ASSERT_EQ(&controller(), first) << "the dialog made again finds the export under way";
  EXPECT_TRUE(controller().exporting());
  // This press falls into the running export and must be ignored; the request count below stays at
  // 1.
  controller().startExport();
  hold.release();
  ASSERT_TRUE(test::runLoopUntil([this] { return !controller().exporting(); }));

  EXPECT_EQ(backend_.requestCount("POST", kXeroExportPath), 1U);
  EXPECT_EQ(Json::parse(backend_.requests().back().body).value("accountCode", ""), "200");
  std::optional<ExportDialogEnd> end = controller().takeEnd();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->kind, ExportDialogEnd::Kind::exported);
  EXPECT_EQ(end->integrationId, "xero");
  ASSERT_TRUE(end->response);
  EXPECT_EQ(end->response->message(), "Invoice INV-7");
  // Taking the end also clears it, so a dialog made later does not show it again.
  EXPECT_FALSE(controller().takeEnd()) << "an end is shown once";
}

TEST_F(ExportDialogControllerTest, ARefusalOrAFailureEndsInTheErrorAndTheDialogMayTryAgain) {
  struct Case {
    std::string label;
    test::FakeResponse reply;
    std::string text;
  };
  // The first row's reply succeeds at HTTP level and fails only through "success": false, so the
  // body decides as well as the status. The second row's text is built from the error's type,
  // message and code.
  const std::vector<Case> cases{
      {"a 2xx that says it failed",
       {.body = R"({"success":false,"message":"No such contact"})"},
       "Export failed: No such contact"},
      {"a refusal",
       {.status = 400, .body = R"({"error":"Xero is not connected"})"},
       "Export failed: ValidationError: Xero is not connected (code: VALIDATION_ERROR)"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    backend_.on("POST", kXeroExportPath, [reply = row.reply](const test::FakeRequest&) { return reply; });
    // Both rows use the same controller, so the second one also proves that a failed export leaves
    // it free to start again.
    pickXero();
    exportAndWait();
    const std::optional<ExportDialogEnd> end = controller().takeEnd();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, ExportDialogEnd::Kind::failed);
    EXPECT_EQ(end->text, row.text);
    EXPECT_EQ(end->response, nullptr);
  }
}

TEST_F(ExportDialogControllerTest, AnotherPickStartsWithoutOptionsAndNoPickSendsNothing) {
  // Nothing has been chosen yet, so the start returns without becoming busy.
  controller().startExport();
  EXPECT_FALSE(controller().exporting());
  EXPECT_TRUE(backend_.requests().empty());

  pickXero();
  // The Xero contact and account code must not travel with a Fergus export, so a new choice resets
  // the options to an empty object.
  controller().choose("fergus", "i2");
  EXPECT_EQ(controller().integrationId(), "fergus");
  EXPECT_EQ(controller().instanceId(), "i2");
  EXPECT_EQ(controller().options(), Json::object());
}

}  // namespace
}  // namespace tessarel
