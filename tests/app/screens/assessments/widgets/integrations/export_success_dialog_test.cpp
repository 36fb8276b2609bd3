// The success dialog of an integration export in a real window: the rows each kind of answer shows, the address it
// opens, and the copy buttons.

#include "app/screens/assessments/widgets/integrations/export_success_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/expander.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/export_response.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// Shows the export success dialog in a real GTK window and checks its label texts, its open button
// and its copy button. show() waits until the dialog is mapped and laid out, then has
// collectLabels walk the widget tree depth first and returns every label's text. The tests compare
// those texts whole, so a text counts as absent unless one label carries exactly that string.
// close() belongs after show(): it clicks the dialog's own button and waits for the future that
// show() stored.
void collectLabels(Gtk::Widget& widget, std::vector<std::string>& texts) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) texts.emplace_back(label->get_text());
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) collectLabels(*child, texts);
  }
}

class ExportSuccessDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 800);
    root_ = Gtk::make_managed<Gtk::Overlay>();
    // The empty box is the overlay's main child, so the dialog has a page beneath it to lie over.
    root_->add(*Gtk::make_managed<Gtk::Box>());
    window_->add(*root_);
    window_->show_all();
  }
  void TearDown() override {
    window_.reset();
    // Drains what the window's destruction left queued, so that no event of this test runs during
    // the next one.
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }

  // The dialog for the answer, once laid out; its texts.
  std::vector<std::string> show(const std::string& integrationId, std::shared_ptr<const ExportResponse> response) {
    shown_ = showExportSuccessDialog(*root_, integrationId, std::move(response));
    // Being mapped is not enough: GTK reports a width of 1 for a widget that has not been laid out
    // yet.
    EXPECT_TRUE(test::runLoopUntil([this] {
      Gtk::Widget* dialog = find("export_success_dialog");
      return dialog && dialog->get_mapped() && dialog->get_allocated_width() > 1;
    }));
    std::vector<std::string> texts;
    // A failed wait above does not end the function, so the dialog may still be null here; the
    // texts then come back empty.
    if (Gtk::Widget* dialog = find("export_success_dialog")) collectLabels(*dialog, texts);
    return texts;
  }
  void close() {
    test::findWidgetAs<Gtk::Button>(*window_, "export_success_close")->clicked();
    ASSERT_TRUE(test::runLoopUntil([this] { return shown_.isReady(); }));
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  static bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* root_ = nullptr;
  platform::Future<void> shown_ = platform::Future<void>::ready();
};

TEST_F(ExportSuccessDialogTest, EachAnswerShowsItsOwnRowsAndOpenOnlyForAWebAddress) {
  // The last row gives a Xero answer to the "fergus" id: the title follows the id, while neither
  // the Xero row nor an empty Fergus row appears. In the first row "7" is absent although the
  // address ends in it, because only whole label texts match.
  const struct {
    std::string integrationId;
    std::shared_ptr<const ExportResponse> response;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
    bool open;
  } cases[] = {
      {"quickbooks",
       std::make_shared<QuickBooksExportResponse>(QuickBooksExportResponse::fromJson(
           Json{{"success", true}, {"externalUrl", "https://qb.example/i/7"}, {"quickBooksInvoiceId", "7"}})),
       {"View in quickbooks", "https://qb.example/i/7"},
       {"7"},
       true},
      {"fergus",
       std::make_shared<FergusExportResponse>(
           FergusExportResponse::fromJson(Json{{"success", true}, {"message", "Sent"}, {"fergusQuoteId", "Q-1"}})),
       {"Sent", "Fergus Quote ID", "Q-1"},
       {"Fergus Job ID"},
       false},
      {"fergus",
       std::make_shared<XeroExportResponse>(XeroExportResponse::fromJson(
           Json{{"success", true}, {"xeroQuoteId", "X-1"}, {"externalUrl", "javascript:alert(1)"}})),
       {"View in Fergus"},
       {"Xero Quote ID", "Fergus Job ID"},
       false},
  };
  for (const auto& row : cases) {
    // Two rows share the id "fergus", so the first expected text tells them apart in a failure
    // message.
    SCOPED_TRACE(row.integrationId + " " + row.shown.front());
    const std::vector<std::string> texts = show(row.integrationId, row.response);
    EXPECT_TRUE(has(texts, "Export Successful"));
    for (const std::string& text : row.shown) EXPECT_TRUE(has(texts, text)) << text;
    for (const std::string& text : row.absent) EXPECT_FALSE(has(texts, text)) << text;
    EXPECT_EQ(find("export_success_open") != nullptr, row.open);
    // Widgets are found by name, so each dialog has to go before the next row opens one under the
    // same names.
    close();
  }
}

TEST_F(ExportSuccessDialogTest, TheDetailsListTheMetadataAndCopyToasts) {
  const auto response = std::make_shared<FergusExportResponse>(FergusExportResponse::fromJson(
      Json{{"success", true}, {"fergusJobId", "4201"}, {"metadata", {{"lineItems", 42}, {"site", "Yard"}}}}));
  const std::vector<std::string> texts = show("fergus", response);
  // The expander is still collapsed here. Its child stays in the container tree, so collectLabels
  // finds the metadata texts all the same.
  EXPECT_TRUE(has(texts, "lineItems"));
  EXPECT_TRUE(has(texts, "42"));
  auto* details = test::findWidgetAs<Gtk::Expander>(*window_, "export_success_details");
  ASSERT_NE(details, nullptr);
  EXPECT_FALSE(details->get_expanded());
  test::findWidgetAs<Gtk::Button>(*window_, "export_success_copy")->clicked();
  // Read without a turn of the main loop, so the toast has to be there by the time the click
  // handler returns.
  const std::vector<std::string> toasts = test::toastTexts(*window_);
  EXPECT_TRUE(has(toasts, "Copied to clipboard"));
  details->set_expanded(true);
  // The screenshot needs a frame painted after the expander opened, or it could show the collapsed
  // state.
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "export_success_details_1280"));
  close();
}

}  // namespace
}  // namespace tessarel
