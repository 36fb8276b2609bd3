// The workspace's PDF download through the real file selection plugin: the served PDF lands where the save dialog
// was answered, under the server's name reduced to a safe base name, and renders.

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/services/report_controllers/report_detail_controller.h"
#include "platform/channels/file_selector_client.h"
#include "plugins/file_selector/file_selector_plugin.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/platform/channels/plugin_host.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/sandbox.h"

namespace tessarel::report_detail_pdf_test {
namespace {

// One A4 page with a filled block and a line of text, as a report PDF would have.
std::string drawnPdf() {
  // Lives outside the block below because the surface writes into it by reference until it is
  // finished.
  std::string bytes;
  {
    auto surface = Cairo::PdfSurface::create_for_stream(
        [&bytes](const unsigned char* data, unsigned int length) {
          // Cairo delivers the document in pieces. The explicit length matters, as PDF data may
          // contain zero bytes.
          bytes.append(reinterpret_cast<const char*>(data), length);
          return CAIRO_STATUS_SUCCESS;
        },
        595, 842);
    auto cr = Cairo::Context::create(surface);
    cr->set_source_rgb(0.1, 0.3, 0.6);
    // The filled block ensures that the rendered page has more than one colour, which the last
    // check of the download test relies on.
    cr->rectangle(60, 60, 475, 120);
    cr->fill();
    cr->set_source_rgb(0, 0, 0);
    cr->move_to(60, 240);
    cr->set_font_size(24);
    cr->show_text("Roof report");
    cr->show_page();
    // Writes out the rest of the document. Without it the bytes could still lack their end when
    // they are returned.
    surface->finish();
  }
  return bytes;
}

// Reads raw bytes without skipping whitespace. A file that cannot be opened gives an empty string,
// which then fails the comparison with the PDF.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ReportDetailPdfTest : public test::ProvidersTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // The save dialog is opened by this plugin, so it has to be registered before a test starts a
    // download.
    host_.registerPlugin(file_selector_plugin_register_with_registrar);
    backend_.respond("GET", "/go-api/reports", 200, R"({"userRoles":[]})");
    backend_.respond("GET", "/go-api/reports/r1", 200, R"({"id":"r1","name":"Roof","contentFormat":"HTML"})");
    test::runUntilComplete(controller_.loadReport(), std::chrono::seconds(10));
  }

  // Declared before selector_, which takes its transport from it: members are initialised in the
  // order of their declaration.
  test::PluginHost host_;
  platform::FileSelectorClient selector_{host_.transport()};
  std::vector<std::string> toasts_;
  // The workspace as a view binds it: it shows the notices the controller leaves.
  platform::ProviderSubscription watchingWorkspace_ =
      container_.listen(reportDetailControllerProvider("r1"), [this](const std::uint64_t*, const std::uint64_t&) {
        for (const ScreenNotice& notice : container_.notifier(reportDetailControllerProvider("r1")).takeNotices()) {
          toasts_.push_back(notice.text);
        }
      });
  ReportDetailController& controller_ = container_.notifier(reportDetailControllerProvider("r1"));
};

TEST_F(ReportDetailPdfTest, ThePdfIsSavedWhereTheUserChoseUnderASafeNameAndRendersItsFirstPage) {
  const std::string pdf = drawnPdf();
  // The suggested name climbs two directories. Only its last part, x.pdf, may reach the dialog.
  backend_.on("GET", "/go-api/reports/r1/pdf", [pdf](const test::FakeRequest&) {
    return test::FakeResponse{.status = 200,
                              .body = pdf,
                              .contentType = "application/pdf",
                              .headers = {{"x-report-file-name", "../../x.pdf"}}};
  });
  // The loop has not run yet, so the flag checked next must be set inside the call itself.
  platform::Future<void> downloading = controller_.downloadPdf(selector_);
  EXPECT_TRUE(controller_.state().isDownloadingPdf);
  // Refused while the first download is under way: it completes at once, and the single GET
  // counted below shows that it asked for nothing.
  platform::Future<void> second = controller_.downloadPdf(selector_);
  EXPECT_TRUE(second.isReady());

  GtkFileChooserDialog* dialog = test::PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Save x.pdf");
  // Differs from the suggested x.pdf, so finding the file here shows that the answer to the dialog
  // decides the place and not the server's name.
  const std::filesystem::path target = test::sandboxDir() / "saved-report.pdf";
  test::PluginHost::answer(dialog, target.string());
  test::runUntilComplete(std::move(downloading), std::chrono::seconds(10));

  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports/r1/pdf"), 1U);
  EXPECT_FALSE(controller_.state().isDownloadingPdf);
  EXPECT_EQ(toasts_, std::vector<std::string>{"Report downloaded"});
  const std::string saved = fileBytes(target);
  EXPECT_EQ(saved, pdf);
  EXPECT_TRUE(saved.starts_with("%PDF-"));

  const std::filesystem::path prefix = test::sandboxDir() / "page";
  // Renders page 1 alone at 50 dots per inch, so 595 by 842 points become about 413 by 585 pixels.
  // The quotes keep a path with spaces in one piece for the shell.
  const std::string command = "pdftoppm -f 1 -l 1 -r 50 -png '" + target.string() + "' '" + prefix.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::filesystem::path png;
  // pdftoppm adds the page number to the prefix and pads it according to the number of pages, so
  // the image is found by how its name starts.
  for (const auto& entry : std::filesystem::directory_iterator(test::sandboxDir())) {
    if (entry.path().filename().string().starts_with("page-")) png = entry.path();
  }
  // Stops here if no image was written, since there would be no path to load.
  ASSERT_FALSE(png.empty());
  EXPECT_FALSE(test::isOneFlatColour(Cairo::ImageSurface::create_from_png(png.string())));
}

TEST_F(ReportDetailPdfTest, AFailedDownloadToastsAndMayBeTriedAgain) {
  backend_.respond("GET", "/go-api/reports/r1/pdf", 404, R"({"message":"no pdf"})");
  test::runUntilComplete(controller_.downloadPdf(selector_), std::chrono::seconds(30));
  EXPECT_EQ(toasts_, std::vector<std::string>{"Could not download the report PDF."});
  // The flag must be cleared on failure too, or every later download would be refused as a second
  // one.
  EXPECT_FALSE(controller_.state().isDownloadingPdf);
  bool logged = false;
  for (const std::string& message : loggedMessages()) logged = logged || message.starts_with(kReportPdfFailedLog);
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace tessarel::report_detail_pdf_test
