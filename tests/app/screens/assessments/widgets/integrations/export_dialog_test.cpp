// The export dialog as scripts/run shows it: the development backend with its seed in this process, the demo account
// signed in through the application's own cloud clients, asm-1001's workspace in a real window and the save-file
// dialog of the file selection plugin.

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "app/core/auth_controller.h"
#include "app/core/auth_controller_provider_seam.h"
#include "app/core/cloud_clients.h"
#include "app/routes/route_table.h"
#include "app/screens/assessments/export_button.h"
#include "app/screens/assessments/widgets/integrations/accounting_export_options.h"
#include "app/screens/assessments/widgets/integrations/export_dialog.h"
#include "app/widgets/searchable_dropdown.h"
#include "platform/channels/file_selector_client.h"
#include "platform/identity/credential_store.h"
#include "platform/router/router_view.h"
#include "platform/state/global_provider_container.h"
#include "platform/state/provider_container.h"
#include "plugins/file_selector/file_selector_plugin.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/config/deployment_settings.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/models/fergus_records.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/platform/channels/plugin_host.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"
#include "tools/dev_backend/dev_backend.h"

namespace tessarel {
namespace {

using test::runLoopUntil;
using test::runUntilComplete;

using test::kBound;

// The signed-in window of the route tests, with the file selection plugin behind the save dialog.
class ExportDialogTest : public test::SignedInWindowTest {
 protected:
  void SetUp() override {
    test::SignedInWindowTest::SetUp();
    // A skip or a fatal failure in the base SetUp returns only from that function, so it has to be
    // checked here before the plugin is registered on a half-built fixture.
    if (IsSkipped() || HasFatalFailure()) return;
    host_.registerPlugin(file_selector_plugin_register_with_registrar);
    InstalledFileSelector::install(&selector_);
  }
  // The window is destroyed and the loop drained while the selector is still installed, so late
  // callbacks find it. It is uninstalled before the base class tears down, and so before
  // selector_, whose address was installed, is destroyed.
  void TearDown() override {
    window_.reset();
    runLoopUntil([] { return !g_main_context_pending(nullptr); });
    InstalledFileSelector::install(nullptr);
    test::SignedInWindowTest::TearDown();
  }

  // asm-1001's workspace, `width` wide, with the dialog open and its first target chosen.
  void openDialog(int width) {
    // The first call in a test builds the window; a further call would only resize it and open the
    // dialog again.
    if (!window_) {
      // The variable is set only while the router view is made and shown. It belongs to the whole
      // process, so it is removed afterwards to keep it from reaching later tests.
      g_setenv("TESSAREL_START_LOCATION", "/assessments/asm-1001", TRUE);
      window_ = std::make_unique<Gtk::Window>();
      window_->set_default_size(width, 800);
      auto* root = Gtk::make_managed<Gtk::Overlay>();
      root->add(*Gtk::make_managed<platform::RouterView>(container_.read(authRouterProvider)));
      window_->add(*root);
      window_->show_all();
      g_unsetenv("TESSAREL_START_LOCATION");
    } else {
      window_->resize(width, 800);
    }
    // 767 is the widest narrow window and 768 the first wide one. Only the wide branch has an
    // export button to press, so the narrow one calls the entry point directly.
    if (width < 768) {
      // What the narrow header's menu entry "Export" calls.
      ASSERT_TRUE(runLoopUntil([this] { return laidOut("assessment_detail_screen"); }, kBound));
      shown_ = ExportButton::showExportDialog(*find("assessment_detail_screen"), "asm-1001", nullptr);
    } else {
      press("export_button");
    }
    // The target list can exist before an entry is chosen, so both are awaited. The null check
    // comes first because targets() finds nothing until the dialog is built.
    ASSERT_TRUE(runLoopUntil([this] { return targets() && !targets()->get_active_id().empty(); }, kBound));
  }

  // Looked up by name on each call, because dialogs come and go during a test and a stored pointer
  // could outlive its widget.
  Gtk::ComboBoxText* targets() { return findAs<Gtk::ComboBoxText>("export_target"); }
  ExportDialog* dialog() { return findAs<ExportDialog>("export_dialog"); }
  // Waits for a painted frame, so that a screenshot taken next shows the current state. The
  // assertion macro needs a function that returns void.
  void settle() { ASSERT_TRUE(test::waitForPaintedFrame(*window_)); }

  // Declared before selector_, which is built on this host's transport: members are constructed in
  // this order and destroyed in reverse.
  test::PluginHost host_;
  platform::FileSelectorClient selector_{host_.transport()};
  platform::Future<void> shown_ = platform::Future<void>::ready();
};

TEST_F(ExportDialogTest, AFergusExportToAPickedCustomerShowsTheSuccessDialog) {
  openDialog(1280);
  std::vector<std::string> labels;
  for (const auto& row : targets()->get_model()->children()) {
    Glib::ustring text;
    // In a Gtk::ComboBoxText model column 0 holds the shown text and column 1 the id, which the
    // other tests read.
    row.get_value(0, text);
    labels.push_back(text);
  }
  // Fatal on purpose, since the next lines index into the list.
  ASSERT_GE(labels.size(), 4U);
  EXPECT_EQ(labels[0], "Fergus - Main Office  ★");
  EXPECT_EQ(labels[1], "Fergus - Northern Branch");
  // Only the presence of the CSV entry is checked, so the number of integrations listed before it
  // may change.
  EXPECT_NE(std::find(labels.begin(), labels.end(), "CSV Export"), labels.end());
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("fergus_customer_picker"); }, kBound));
  EXPECT_TRUE(findAs<Gtk::Widget>("fergus_create_job")->get_sensitive() == false) << "no customer yet";
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "export_dialog_fergus_1280"));

  findAs<SearchableDropdown<FergusCustomer>>("fergus_customer_picker")->open();
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("searchable_dropdown_item"); }, kBound));
  const auto& pager = findAs<SearchableDropdown<FergusCustomer>>("fergus_customer_picker")->pager();
  EXPECT_EQ(pager.items().size(), 50U) << "the first page";
  // The id is noted before the press, so the exported options can be compared with the row that
  // was picked.
  const std::string picked = std::to_string(pager.items().front().id);
  press("searchable_dropdown_item");
  // Compares the entire dump, so the customer must be the only option set. The id appears as a
  // quoted string here: a picked id of 12 would give {"customerId":"12"}.
  ASSERT_TRUE(
      runLoopUntil([&] { return dialog()->exportOptions().dump() == "{\"customerId\":\"" + picked + "\"}"; }, kBound));
  EXPECT_TRUE(findAs<Gtk::Widget>("fergus_create_job")->get_sensitive());

  press("fergus_create_site");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("fergus_create_dialog"); }, kBound));
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "export_fergus_create_site_1280"));
  // Only the first field is filled. A name alone is not enough for a site, so confirming must
  // answer with the toast that asks for contact information.
  findAs<Gtk::Entry>("fergus_create_field_0")->set_text("Yard");
  press("fergus_create_confirm");
  ASSERT_TRUE(runLoopUntil([this] { return toasted("Please provide contact information (name or company)"); }, kBound));

  press("export_dialog_export");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("export_success_dialog"); }, kBound));
  // The success dialog takes the place of the export dialog; the two are not stacked.
  EXPECT_FALSE(find("export_dialog"));
  EXPECT_TRUE(find("export_success_open")) << "the answer's address is a web address";
  EXPECT_TRUE(find("export_success_details"));
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "export_success_1280"));
  press("export_success_close");
  ASSERT_TRUE(runLoopUntil([this] { return !find("export_success_dialog"); }, kBound));
}

TEST_F(ExportDialogTest, ACsvExportLandsThroughTheSaveDialog) {
  openDialog(1280);
  for (const auto& row : targets()->get_model()->children()) {
    Glib::ustring id;
    row.get_value(1, id);
    // The id is matched by its start, as it may carry more than the integration's name. If no
    // entry matches, the target stays as it was and the wait below fails.
    if (id.raw().starts_with("xero")) targets()->set_active_id(id);
  }
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("xero_export_options"); }, kBound));
  // Two things load separately: the saved defaults, which put accountCode into the options, and
  // the list of codes. The combo box can show the saved code only when both are in, hence the
  // second wait on its active id.
  ASSERT_TRUE(runLoopUntil(
      [this] { return dialog()->exportOptions().contains("accountCode") && laidOut("accounting_export_first"); },
      kBound))
      << "the saved defaults";
  auto* accountCodes = findAs<Gtk::ComboBoxText>("accounting_export_first");
  ASSERT_TRUE(runLoopUntil([&] { return !accountCodes->get_active_id().empty(); }, kBound))
      << "the saved account code chosen once the codes are in";
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "export_dialog_xero_1280"));

  targets()->set_active_id("csv");
  // The "columns" key shows that the options now come from the CSV panel and no longer from the
  // accounting one.
  ASSERT_TRUE(runLoopUntil([this] { return dialog()->exportOptions().contains("columns"); }, kBound));
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "export_dialog_csv_1280"));
  press("export_dialog_export");
  // Pressing Export for CSV leads to a native save dialog. The test answers it with a path inside
  // the sandbox, so nothing is written elsewhere.
  GtkFileChooserDialog* chooser = test::PluginHost::openDialog();
  ASSERT_NE(chooser, nullptr);
  const std::string target = (test::sandboxDir() / "lineitems.csv").string();
  test::PluginHost::answer(chooser, target);
  // A CSV export ends with the dialog closing and a toast, unlike the Fergus export with its
  // success dialog.
  ASSERT_TRUE(runLoopUntil([this] { return !find("export_dialog"); }, kBound));
  EXPECT_TRUE(runLoopUntil([this] { return toasted("CSV export completed successfully"); }, kBound));
  std::stringstream saved;
  // The temporary stream lives until the end of this statement, long enough to be copied. If the
  // file doesn't exist nothing is copied, and the search for "Name" fails on an empty string.
  saved << std::ifstream(target).rdbuf();
  EXPECT_NE(saved.str().find("Name"), std::string::npos) << saved.str();
}

TEST_F(ExportDialogTest, TheDialogFillsANarrowWindowAndFollowsTheThemeLive) {
  // One pixel below the width at which openDialog treats the window as wide.
  openDialog(767);
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("fergus_customer_picker"); }, kBound)) << "the default first";
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "export_dialog_fergus_767"));
  for (const auto& row : targets()->get_model()->children()) {
    Glib::ustring id;
    row.get_value(1, id);
    if (id.raw().starts_with("xero")) targets()->set_active_id(id);
  }
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("accounting_export_first"); }, kBound));
  auto* accountCodes = findAs<Gtk::ComboBoxText>("accounting_export_first");
  // Waits for the saved code to be selected, so the screenshot doesn't catch an empty combo box.
  ASSERT_TRUE(runLoopUntil([&] { return !accountCodes->get_active_id().empty(); }, kBound));
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "export_dialog_xero_767"));
  targets()->set_active_id("csv");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("line_item_export_options"); }, kBound));
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "export_dialog_csv_767"));
  // The theme is applied to the whole screen while the dialog is open, so the title must be
  // redrawn without reopening it. For the same reason the test ends by applying the default again,
  // or later tests would run in dark.
  const ThemeData dark = ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark}).theme;
  settle();
  // get_label returns the text with its markup, where the colour is written; get_text would strip
  // it.
  const std::string markup = findAs<Gtk::Label>("export_dialog_title")->get_label();
  EXPECT_NE(markup.find(dark.colorScheme.onSurface.withOpacity(1).css()), std::string::npos) << markup;
  EXPECT_TRUE(test::saveScreenshot(*window_, "export_dialog_theme_live_767"));
  (void)ThemeStyleProvider::applyToScreen({});
}

// Opened without the assessment's record, the dialog shows the tax option once the record's rate has loaded: the
// seed's company and user carry none, so only the late assessment can offer it.
TEST_F(ExportDialogTest, TheLineItemPanelFollowsATaxRateThatArrivesAfterTheDialogOpened) {
  window_ = std::make_unique<Gtk::Window>();
  window_->set_default_size(900, 800);
  auto* root = Gtk::make_managed<Gtk::Overlay>();
  // Built directly, without router or export button, so that nothing else hands it the assessment:
  // the nullptr is the missing record. The outcome callback is empty because this test never
  // exports.
  auto* dialog =
      Gtk::make_managed<ExportDialog>(container_, "asm-1001", nullptr, [](std::optional<ExportDialogOutcome>) {});
  root->add(*dialog);
  window_->add(*root);
  window_->show_all();
  ASSERT_TRUE(runLoopUntil([this] { return targets() && !targets()->get_active_id().empty(); }, kBound));
  targets()->set_active_id("csv");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("line_item_export_options"); }, kBound));
  // Not fatal, so that if the option never appears the check below still runs and prints the
  // options as they stand.
  EXPECT_TRUE(runLoopUntil([this] { return laidOut("line_item_export_include_total_with_tax"); }, kBound));
  EXPECT_TRUE(runLoopUntil(
      [dialog] {
        const Json& options = dialog->exportOptions();
        // The late rate must do more than show the option: it must also be switched on in what
        // would be exported. The contains() check comes first, so a key that is not there yet is
        // not read.
        return options.contains("includeTotalWithTax") && options["includeTotalWithTax"] == true;
      },
      kBound))
      << dialog->exportOptions().dump();
}

// QuickBooks and MYOB are not connected in the seed: their panels show their fields at once, with empty lists, in a
// narrow and a wide window.
TEST_F(ExportDialogTest, TheUnconnectedAccountingPanelsShowTheirFieldsAtBothWidths) {
  // Two kinds at two widths make four rounds.
  for (const auto& [kind, width] :
       {std::pair{AccountingExportKind::quickBooks, 767}, std::pair{AccountingExportKind::myob, 767},
        std::pair{AccountingExportKind::quickBooks, 1280}, std::pair{AccountingExportKind::myob, 1280}}) {
    // Assigning the new window destroys the one of the previous round along with its managed
    // panel, so the lookups by name below can only find the current panel.
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 600);
    auto* panel = Gtk::make_managed<AccountingExportOptions>(container_, kind, [](const Json&) {});
    panel->property_margin() = 24;
    window_->add(*panel);
    window_->show_all();
    // The integration's id and the width both go into the screenshot's name, so the four rounds
    // don't overwrite each other's picture.
    const std::string name = std::string(accountingExportTexts(kind).integrationId);
    ASSERT_TRUE(runLoopUntil([this] { return laidOut("accounting_export_group_by"); }, kBound));
    // The loading indicator stays in the widget tree and is merely hidden, so it is found by name
    // and asked for its visibility.
    EXPECT_FALSE(find("accounting_export_loading")->get_visible());
    settle();
    EXPECT_TRUE(test::saveScreenshot(*window_, "export_options_" + name + "_" + std::to_string(width)));
  }
}

}  // namespace
}  // namespace tessarel
