// A report's logo as the renderer shows it: loaded through the brand-logo service, handed over as a PNG data: image,
// and, when anything fails, left out with a warning rather than keeping the report from showing.

#include "app/services/report_renderer/report_brand_logo_source.h"

#include <gdkmm/pixbuf.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/services/api/reports_api.h"
#include "platform/state/state_error.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/shared/src/widgets/listing_brand_logo_service.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::test::report_brand_logo_source_test {
namespace {

// The decoded image of a "data:image/png;base64," source.
Glib::RefPtr<Gdk::Pixbuf> imageOf(const std::string& source) {
  const std::string prefix = "data:image/png;base64,";
  // An empty source, which stands for no logo, ends here with a clear error instead of being
  // decoded.
  if (!source.starts_with(prefix)) throw std::runtime_error("not a PNG data: image");
  gsize size = 0;
  // The buffer belongs to the caller. It is freed only after the loader has been given its bytes
  // and closed.
  guchar* bytes = g_base64_decode(source.c_str() + prefix.size(), &size);
  auto loader = Gdk::PixbufLoader::create();
  loader->write(bytes, size);
  // Tells the loader that no more data follows; the picture is complete only after this.
  loader->close();
  g_free(bytes);
  return loader->get_pixbuf();
}

// With std::nullopt this is a logo that exists but has no image, which is not the same as having
// no logo.
BrandLogo logoAt(std::optional<std::string> url) { return BrandLogo{.id = "logo-1", .imageUrl = std::move(url)}; }

// Gives the tests a brand-logo service that serves images from a map and records what was fetched.
// Without GTK the constructor leaves before it makes the PNG, and SetUp then applies the display
// requirement.
class ReportBrandLogoSourceTest : public ApiClientTest {
 protected:
  ReportBrandLogoSourceTest() {
    useTelemetryInThisTest("0.0.0-test");
    if (!ensureGtk()) return;
    // Width and height differ, so a mix-up of the two would show in the size checks.
    service_->images["https://files.example/logo.png"] = pngBytes(40, 20);
    // An address that can be fetched but holds no picture, so the failure comes from decoding and
    // not from fetching.
    service_->images["https://files.example/notes.txt"] = {'n', 'o', 't', 'e'};
  }

  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // Compares only the start of the message, so a caller can leave out error text it does not want
  // to pin. An empty argument would match the first record, whatever it says.
  [[nodiscard]] static bool warnedStartingWith(const std::string& message) {
    for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
      const std::string logged = record.value("message", "");
      if (logged.starts_with(message)) return true;
    }
    return false;
  }

  std::shared_ptr<ListingBrandLogoService> service_ = std::make_shared<ListingBrandLogoService>();
};

TEST_F(ReportBrandLogoSourceTest, ALogoWithAnImageIsHandedOverAsAPngOfItsSize) {
  const std::string source =
      runUntilComplete(loadReportBrandLogoSource(service_, logoAt("https://files.example/logo.png")));
  const Glib::RefPtr<Gdk::Pixbuf> shown = imageOf(source);
  EXPECT_EQ(shown->get_width(), 40);
  EXPECT_EQ(shown->get_height(), 20);
  // Compares the whole list, so a second fetch of the same image would fail the test.
  EXPECT_EQ(service_->fetched, std::vector<std::string>{"https://files.example/logo.png"});
}

TEST_F(ReportBrandLogoSourceTest, NoLogoOrALogoWithoutAnImageShowsNothingAndFetchesNothing) {
  // Three ways of having nothing to show: no logo, no address, and an empty address. Each must
  // give "" even with a null service, since nothing has to be loaded.
  for (const std::optional<BrandLogo>& logo :
       {std::optional<BrandLogo>(), std::optional(logoAt(std::nullopt)), std::optional(logoAt(""))}) {
    EXPECT_EQ(runUntilComplete(loadReportBrandLogoSource(service_, logo)), "");
    EXPECT_EQ(runUntilComplete(loadReportBrandLogoSource(nullptr, logo)), "");
  }
  EXPECT_TRUE(service_->fetched.empty());
}

TEST_F(ReportBrandLogoSourceTest, AnImageThatCannotBeFetchedOrDecodedFails) {
  EXPECT_THROW(runUntilComplete(loadReportBrandLogoSource(service_, logoAt("https://files.example/gone.png"))),
               std::runtime_error);
  // Only the failure is checked here, not its type, as the bytes arrive and the decoding rejects
  // them.
  EXPECT_ANY_THROW(runUntilComplete(loadReportBrandLogoSource(service_, logoAt("https://files.example/notes.txt"))));
  // A null service is an error only when there is an image to load; compare the rows without one,
  // which return "".
  EXPECT_THROW(runUntilComplete(loadReportBrandLogoSource(nullptr, logoAt("https://files.example/logo.png"))),
               platform::StateError);
}

TEST_F(ReportBrandLogoSourceTest, TheReportsRecordNamesTheLogoAndAnyFailureLeavesItOutWithAWarning) {
  // One answer of the backend and what should come of it. The warning is the expected start of the
  // message; when it is empty, the log is not looked at.
  struct Case {
    std::string label;
    FakeResponse reply;
    bool shown;
    std::string warning;
  };
  const std::string prefix = "Report renderer: could not load the brand logo of report 0x5eed0001: ";
  const std::vector<Case> cases{
      {"a logo with an image",
       reply(200,
             R"({"id":"0x5eed0001","brandLogo":{"id":"logo-1","image":{"url":"https://files.example/logo.png"}}})"),
       true, ""},
      {"no logo", reply(200, R"({"id":"0x5eed0001"})"), false, ""},
      {"an image that is gone",
       reply(200,
             R"({"id":"0x5eed0001","brandLogo":{"id":"logo-1","image":{"url":"https://files.example/gone.png"}}})"),
       false, prefix + "no image at https://files.example/gone.png"},
      {"a report that cannot be read", reply(404, R"({"message":"report not found"})"), false, prefix},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    backend_.clearRequests();
    // Registered again in each round, so the same route gives that row's answer. The handler keeps
    // its own copy of the reply.
    backend_.on("GET", "/go-api/reports/0x5eed0001", [reply = c.reply](const FakeRequest&) { return reply; });
    const std::string source =
        runUntilComplete(reportBrandLogoSourceOrNone(ReportsApi(client_), service_, "0x5eed0001"), 10s);
    EXPECT_EQ(!source.empty(), c.shown);
    if (!c.warning.empty()) {
      EXPECT_TRUE(warnedStartingWith(c.warning));
    }
  }
}

}  // namespace
}  // namespace tessarel::test::report_brand_logo_source_test
