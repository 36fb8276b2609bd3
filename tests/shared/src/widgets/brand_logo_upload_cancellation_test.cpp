// A brand-logo upload belongs to the section that started it: the section going stops it. Real parts throughout:
// the upload service, the HTTP client and the storage client against the fake backend and the fake object store.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/s3_object.h"
#include "shared/src/storage/company_logo_upload_service.h"
#include "shared/src/widgets/brand_logos_notifier.h"
#include "shared/src/widgets/company_brand_logos_section.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::test::brand_logo_upload_cancellation_test {
namespace {

// Lists nothing and stores logos through the company-logo upload, as the application's service does.
class StoringBrandLogoService final : public BrandLogoService {
 public:
  platform::Future<std::vector<BrandLogo>> list() override {
    return platform::Future<std::vector<BrandLogo>>::ready({});
  }
  // Answers at once and ignores its token; the step that can be interrupted here is the storing of
  // the file.
  platform::Future<BrandLogo> create(std::string imageId, std::string name, platform::CancellationToken) override {
    return platform::Future<BrandLogo>::ready(BrandLogo{"logo-" + imageId, std::move(name), std::nullopt});
  }
  platform::Future<BrandLogo> crop(CropRect, std::string logoId, platform::CancellationToken) override {
    return platform::Future<BrandLogo>::ready(BrandLogo{std::move(logoId), std::nullopt, std::nullopt});
  }
  platform::Future<void> remove(std::string) override { return platform::Future<void>::ready(); }
  platform::Future<std::optional<PickedLogoFile>> pickImageFile() override {
    return platform::Future<std::optional<PickedLogoFile>>::ready(picked);
  }
  platform::Future<S3Object> uploadCompanyLogo(PickedLogoFile file, std::string companyId,
                                               platform::CancellationToken cancellation) override {
    // The token is handed on, unlike in create and crop: through it the section stops an upload
    // that is under way.
    return store(std::move(file), std::move(companyId), std::move(cancellation));
  }
  platform::Future<std::vector<std::uint8_t>> fetchImage(std::string) override {
    return platform::Future<std::vector<std::uint8_t>>::ready({});
  }

  std::optional<PickedLogoFile> picked;

 private:
  // A coroutine with parameters taken by value, so its frame owns the file, the id and the token
  // while the upload is suspended. Being static, it does not depend on the service object staying
  // alive.
  static platform::Future<S3Object> store(PickedLogoFile file, std::string companyId,
                                          platform::CancellationToken cancellation) {
    const std::filesystem::path path = sandboxDir() / "picked" / file.name;
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before the upload opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    platform::Future<std::shared_ptr<S3Object>> uploading = CompanyLogoUploadService::uploadCompanyLogo(
        PlatformFile(path.string()), std::move(companyId), nullptr, std::move(cancellation));
    std::shared_ptr<S3Object> stored = co_await uploading;
    co_return *stored;
  }
};

class BrandLogoUploadCancellationTest : public UploadTest, protected GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    service_->picked = PickedLogoFile{"acme.png", 4, {'l', 'o', 'g', 'o'}};
    container_.notifier(brandLogoServiceProvider).set(service_);
    // The look-up by hash answers only when the test closes its stream, so the section can go meanwhile.
    backend_.onPrefix("GET", "/go-api/s3-objects/by-hash/", [lookUp = lookUp_](const FakeRequest&) {
      // The capture is a copy of lookUp_, and both must stand for one stream: answerTheLookUp
      // writes to the member while the backend serves this copy.
      FakeResponse response = FakeResponse::streaming(lookUp, "application/json");
      // Not found means that no stored object has this hash, so the upload goes on to store the
      // file.
      response.status = 404;
      return response;
    });
    section_ = std::make_unique<CompanyBrandLogosSection>(
        container_,
        CompanyBrandLogosSectionOptions{
            .companyId = "co-1",
            .canEdit = true,
            .onToast = [this](BrandLogoToastLevel, const std::string& text) { toasts_.push_back(text); }},
        lightTheme());
    window_.add(*section_);
    window_.show_all();
    ASSERT_TRUE(runLoopUntil([this] { return findWidgetByName(window_, "brand_logos_upload") != nullptr; }));
  }

  void TearDown() override {
    // The section leaves the window before it is destroyed. The guard is for the test that has
    // already destroyed it itself.
    if (section_) window_.remove();
    section_.reset();
  }

  // Presses upload, accepts the proposed name and waits for the look-up by hash to reach the backend.
  void uploadUntilTheLookUp() {
    findWidgetAs<Gtk::Button>(window_, "brand_logos_upload")->clicked();
    Gtk::Window* prompt = nullptr;
    ASSERT_TRUE(runLoopUntil([&prompt] { return (prompt = findToplevel("brand_logo_name_dialog")) != nullptr; }));
    findWidgetAs<Gtk::Button>(*prompt, "brand_logo_name_upload")->clicked();
    // Ends with the request received and unanswered, so the upload is suspended at a known point
    // when the test goes on.
    ASSERT_TRUE(runLoopUntil([this] { return lookUps() == 1; }));
  }

  void answerTheLookUp() {
    lookUp_.write(R"({"error":"not found"})");
    lookUp_.close();
    ASSERT_TRUE(runLoopUntil([this] { return lookUp_.ended(); }));
    // Runs until the main loop has nothing pending, so that whatever the answer sets off has had
    // its turn. Otherwise a count of zero store requests could just mean that the upload had not
    // got that far.
    runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }

  [[nodiscard]] std::size_t lookUps() const {
    std::size_t count = 0;
    for (const RecordedRequest& request : backend_.requests()) {
      if (request.path.starts_with("/go-api/s3-objects/by-hash/")) ++count;
    }
    return count;
  }
  // The backend records storage traffic next to the API calls. Storage paths begin with the bucket
  // name, API paths with /go-api/, and the prefix tells them apart.
  [[nodiscard]] std::size_t storeRequests() const {
    std::size_t count = 0;
    for (const RecordedRequest& request : backend_.requests()) {
      if (request.path.starts_with("/" + Config::bucket() + "/")) ++count;
    }
    return count;
  }

  std::shared_ptr<StoringBrandLogoService> service_ = std::make_shared<StoringBrandLogoService>();
  FakeStream lookUp_;
  Gtk::Window window_;
  std::unique_ptr<CompanyBrandLogosSection> section_;
  std::vector<std::string> toasts_;
};

TEST_F(BrandLogoUploadCancellationTest, AnUploadWhoseSectionStaysStoresTheLogoAndSaysSo) {
  // The same steps as in the next test but with the section alive: one store request here shows
  // that the zero there comes from the destruction and not from the set-up.
  uploadUntilTheLookUp();
  answerTheLookUp();
  ASSERT_TRUE(runLoopUntil([this] { return !toasts_.empty(); }));
  EXPECT_EQ(toasts_, std::vector<std::string>{"Logo uploaded."});
  EXPECT_EQ(storeRequests(), 1u);
}

TEST_F(BrandLogoUploadCancellationTest, ASectionDestroyedDuringAnUploadStopsItAndShowsNothing) {
  uploadUntilTheLookUp();
  // The section goes while the look-up is still open, and the answer arrives only afterwards.
  window_.remove();
  section_.reset();
  answerTheLookUp();

  EXPECT_EQ(storeRequests(), 0u);
  EXPECT_TRUE(toasts_.empty());
  // A stopped upload is not a failed one, so it must not appear in the log as an error either.
  const std::vector<std::string> messages = loggedMessages();
  EXPECT_TRUE(std::none_of(messages.begin(), messages.end(),
                           [](const std::string& m) { return m.find("upload error") != std::string::npos; }));
}

}  // namespace
}  // namespace tessarel::test::brand_logo_upload_cancellation_test
