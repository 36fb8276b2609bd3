// How the export dialog takes an integration's answer, against the fake backend on loopback: a refusal or an answer
// whose success is false keeps the dialog with one toast, and the options sent are those of the last report.

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "app/screens/assessments/widgets/integrations/export_dialog.h"
#include "app/screens/assessments/widgets/integrations/fergus_export_options.h"
#include "shared/src/models/fergus_records.h"
#include "shared/src/providers/integrations/fergus_export_options_controller.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// The "i1" and "A" in this path must match the instance id answered in SetUp and the assessment id
// given to ExportDialog::show, or the fake answers below are not the ones requested.
constexpr const char* kExportPath = "/go-api/integrations/fergus/instances/i1/export/A";

FergusCustomer customerNumbered(std::int64_t id) {
  FergusCustomer customer;
  customer.id = id;
  customer.customerFullName = "Customer " + std::to_string(id);
  return customer;
}

class ExportDialogAnswersTest : public test::ProvidersTest {
 protected:
  // The integration and its single default instance are answered before the dialog opens, as the
  // dialog needs them to choose its target.
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    backend_.respond("GET", "/go-api/integrations", 200,
                     R"({"integrations":[{"integrationId":"fergus","isConfigured":true,"isEnabled":true}]})");
    backend_.respond("GET", "/go-api/integrations/fergus/instances", 200,
                     R"({"instances":[{"integrationId":"fergus","instanceId":"i1","displayName":"Main",)"
                     R"("isEnabled":true,"isConfigured":true,"isDefault":true}]})");
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 800);
    root_ = Gtk::make_managed<Gtk::Overlay>();
    root_->add(*Gtk::make_managed<Gtk::Box>());
    window_->add(*root_);
    window_->show_all();
    shown_ = ExportDialog::show(*root_, container_, "A", nullptr);
    // Once the Fergus panel is laid out, the default target has been chosen, so the tests can
    // press Export without selecting anything.
    ASSERT_TRUE(test::runLoopUntil([this] { return laidOut("fergus_export_options"); }));
  }
  // The window goes first, then the main loop is drained, so that work queued by its widgets runs
  // while the container and the backend of the base class still exist.
  void TearDown() override {
    window_.reset();
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }

  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  bool laidOut(const std::string& name) {
    Gtk::Widget* widget = find(name);
    // GTK gives a widget a 1 x 1 allocation before its first layout, so a width above 1 means it
    // has really been placed.
    return widget && widget->get_mapped() && widget->get_allocated_width() > 1;
  }
  Gtk::Button* exportButton() { return test::findWidgetAs<Gtk::Button>(*window_, "export_dialog_export"); }
  // The toasts on screen that tell of a failed export.
  std::vector<std::string> failureToasts() {
    std::vector<std::string> failures;
    for (const std::string& text : test::toastTexts(*window_)) {
      // Other toasts may be on screen too; the prefix keeps them out of the count of one that the
      // test asserts.
      if (text.starts_with("Export failed: ")) failures.push_back(text);
    }
    return failures;
  }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* root_ = nullptr;
  platform::Future<void> shown_ = platform::Future<void>::ready();
};

TEST_F(ExportDialogAnswersTest, ARefusalOrAnAnswerThatSaysItFailedKeepsTheDialogWithOneToast) {
  // The first case is a successful HTTP status whose body reports the failure, and its message
  // must reach the toast. The second is an HTTP error with a body that isn't JSON; only the fixed
  // start of its toast is checked.
  const struct {
    unsigned status;
    std::string body;
    std::string toast;
  } cases[] = {
      {200, R"({"success":false,"message":"No customer"})", "Export failed: No customer"},
      {500, "down", "Export failed: "},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.status);
    backend_.respond("POST", kExportPath, row.status, row.body);
    // The previous case's toast goes first, in virtual time.
    ASSERT_TRUE(test::runLoopUntil([this] { return failureToasts().empty(); }));
    exportButton()->clicked();
    // Checked right after the press, before any event runs, so the button must be disabled by the
    // click handler itself. Its becoming sensitive again is then the sign that the answer has been
    // handled.
    EXPECT_FALSE(exportButton()->get_sensitive()) << "one export at a time";
    ASSERT_TRUE(test::runLoopUntil([this] { return exportButton()->get_sensitive(); }));
    const std::vector<std::string> failures = failureToasts();
    ASSERT_EQ(failures.size(), 1U);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(failures.back().rfind(row.toast, 0), 0U) << failures.back();
    EXPECT_TRUE(find("export_dialog")) << "kept for another try";
    EXPECT_FALSE(find("export_success_dialog"));
  }
}

TEST_F(ExportDialogAnswersTest, AnotherCustomerLeavesTheDroppedSiteOutOfTheExport) {
  backend_.respond("POST", kExportPath, 200, R"({"success":true,"message":"Done","fergusJobId":"9"})");
  auto* panel = test::findWidgetAs<FergusExportOptions>(*window_, "fergus_export_options");
  FergusSite site;
  site.id = 3;
  site.name = "Yard";
  panel->controller().pickCustomer(customerNumbered(7));
  panel->controller().pickSite(site);
  // The order matters: site 3 is picked under customer 7, and moving to customer 8 must drop it.
  panel->controller().pickCustomer(customerNumbered(8));
  exportButton()->clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return laidOut("export_success_dialog"); }));
  EXPECT_FALSE(find("export_dialog"));
  // Keeps the body of the last export request, and stays empty if none was sent, which fails the
  // comparison below.
  std::string sent;
  for (const test::FakeRequest& request : backend_.requests()) {
    if (request.path == kExportPath) sent = request.body;
  }
  // Compared as a whole string, so a leftover site would show up as an extra key. It also fixes
  // the customer's id as a bare number.
  EXPECT_EQ(sent, R"({"assessmentId":"A","overrides":{"customerId":8}})");
  test::findWidgetAs<Gtk::Button>(*window_, "export_success_close")->clicked();
  EXPECT_TRUE(test::runLoopUntil([this] { return shown_.isReady(); }));
}

}  // namespace
}  // namespace tessarel
