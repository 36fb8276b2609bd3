// A report's logo as the renderer shows it: loaded through the brand-logo service, handed over as a PNG data: image,
// and, when anything fails, left out with a warning rather than keeping the report from showing.

#include "app/services/report_renderer/report_brand_logo_source.h"

#include <gdkmm/pixbuf.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/services/api/reports_api.h"
#include "platform/state/state_error.h"
#include "shared/src/widgets/brand_logo_service.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::test {
namespace {

std::vector<std::uint8_t> pngOf(int width, int height) {
  Glib::RefPtr<Gdk::Pixbuf> image = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, width, height);
  image->fill(0x176b63ff);
  gchar* buffer = nullptr;
  gsize size = 0;
  image->save_to_buffer(buffer, size, "png");
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  g_free(buffer);
  return bytes;
}

// The decoded image of a "data:image/png;base64," source.
Glib::RefPtr<Gdk::Pixbuf> imageOf(const std::string& source) {
  const std::string prefix = "data:image/png;base64,";
  if (!source.starts_with(prefix)) throw std::runtime_error("not a PNG data: image");
  gsize size = 0;
  guchar* bytes = g_base64_decode(source.c_str() + prefix.size(), &size);
  auto loader = Gdk::PixbufLoader::create();
  loader->write(bytes, size);
  loader->close();
  g_free(bytes);
  return loader->get_pixbuf();
}

// Serves the images it holds by URL; any other URL fails.
class ImageBrandLogoService final : public BrandLogoService {
 public:
  platform::Future<std::vector<BrandLogo>> list() override { return unused<std::vector<BrandLogo>>(); }
  platform::Future<BrandLogo> create(std::string, std::string, platform::CancellationToken) override {
    return unused<BrandLogo>();
  }
  platform::Future<BrandLogo> crop(CropRect, std::string, platform::CancellationToken) override {
    return unused<BrandLogo>();
  }
  platform::Future<void> remove(std::string) override { return unused<void>(); }
  platform::Future<std::optional<PickedFile>> pickImageFile() override { return unused<std::optional<PickedFile>>(); }
  platform::Future<S3Object> uploadCompanyLogo(PickedFile, std::string, platform::CancellationToken) override {
    return unused<S3Object>();
  }
  platform::Future<std::vector<std::uint8_t>> fetchImage(std::string url) override {
    fetched.push_back(url);
    const auto found = images.find(url);
    if (found == images.end()) {
      return platform::Future<std::vector<std::uint8_t>>::failed(
          std::make_exception_ptr(std::runtime_error("no image at " + url)));
    }
    return platform::Future<std::vector<std::uint8_t>>::ready(found->second);
  }

  std::map<std::string, std::vector<std::uint8_t>> images;
  std::vector<std::string> fetched;

 private:
  template <class T>
  static platform::Future<T> unused() {
    return platform::Future<T>::failed(std::make_exception_ptr(std::logic_error("not used")));
  }
};

BrandLogo logoAt(std::optional<std::string> url) { return BrandLogo{.id = "logo-1", .imageUrl = std::move(url)}; }

class ReportBrandLogoSourceTest : public ApiClientTest {
 protected:
  ReportBrandLogoSourceTest() {
    useTelemetryInThisTest("0.0.0-test");
    if (!ensureGtk()) return;
    service_->images["https://files.example/logo.png"] = pngOf(40, 20);
    service_->images["https://files.example/notes.txt"] = {'n', 'o', 't', 'e'};
  }

  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  [[nodiscard]] static bool warnedStartingWith(const std::string& message) {
    for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
      const std::string logged = record.value("message", "");
      if (logged.starts_with(message)) return true;
    }
    return false;
  }

  std::shared_ptr<ImageBrandLogoService> service_ = std::make_shared<ImageBrandLogoService>();
};

TEST_F(ReportBrandLogoSourceTest, ALogoWithAnImageIsHandedOverAsAPngOfItsSize) {
  const std::string source =
      runUntilComplete(loadReportBrandLogoSource(service_, logoAt("https://files.example/logo.png")));
  const Glib::RefPtr<Gdk::Pixbuf> shown = imageOf(source);
  EXPECT_EQ(shown->get_width(), 40);
  EXPECT_EQ(shown->get_height(), 20);
  EXPECT_EQ(service_->fetched, std::vector<std::string>{"https://files.example/logo.png"});
}

TEST_F(ReportBrandLogoSourceTest, NoLogoOrALogoWithoutAnImageShowsNothingAndFetchesNothing) {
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
  EXPECT_ANY_THROW(runUntilComplete(loadReportBrandLogoSource(service_, logoAt("https://files.example/notes.txt"))));
  EXPECT_THROW(runUntilComplete(loadReportBrandLogoSource(nullptr, logoAt("https://files.example/logo.png"))),
               platform::StateError);
}

TEST_F(ReportBrandLogoSourceTest, TheReportsRecordNamesTheLogoAndAnyFailureLeavesItOutWithAWarning) {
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
    backend_.on("GET", "/go-api/reports/0x5eed0001", [reply = c.reply](const FakeRequest&) { return reply; });
    const std::string source =
        runUntilComplete(reportBrandLogoSourceOrNone(ReportsApi(client_), service_, "0x5eed0001"), 10s);
    EXPECT_EQ(!source.empty(), c.shown);
    if (!c.warning.empty()) EXPECT_TRUE(warnedStartingWith(c.warning));
  }
}

}  // namespace
}  // namespace tessarel::test
