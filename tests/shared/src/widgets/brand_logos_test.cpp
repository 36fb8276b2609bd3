/*
 * Tests brand logos at three levels against a scripted service: the notifier that holds the list,
 * the section that shows it and the dialog that crops one logo. The service records mutations and
 * answers them at once, with a failure, or on release, which lets a test look at the state between
 * a press and its result. BrandLogosTest installs the service in a provider container before the
 * list is read; BrandLogosViewTest adds a window and the section, and DetailDialogTest puts the
 * dialog into that window instead. Two tests without a fixture cover the proposed name and the
 * crop request body.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/state/provider_container.h"
#include "shared/src/widgets/brand_logo_detail_dialog.h"
#include "shared/src/widgets/brand_logos_notifier.h"
#include "shared/src/widgets/company_brand_logos_section.h"
#include "shared/src/widgets/crop_rect_overlay.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel::brand_logos_test {
namespace {

BrandLogo logo(std::string id, std::string name, std::optional<std::string> url = std::nullopt) {
  return BrandLogo{std::move(id), std::move(name), std::move(url)};
}

// The backend and the pickers as a test scripts them; every call is recorded. A held call answers only when the
// test releases it.
class ScriptedBrandLogoService final : public BrandLogoService {
 public:
  platform::Future<std::vector<BrandLogo>> list() override {
    ++lists;
    if (listFailure) return platform::Future<std::vector<BrandLogo>>::failed(listFailure);
    return platform::Future<std::vector<BrandLogo>>::ready(logos);
  }
  platform::Future<BrandLogo> create(std::string imageId, std::string name, platform::CancellationToken) override {
    // Recorded before answer picks the outcome, so a failed or held call is in the list as well.
    created.emplace_back(imageId, name);
    // The id is fixed, so a second creation in one test would give a second logo with the same id.
    return answer(logo("new", name, "https://img/new.png"));
  }
  platform::Future<BrandLogo> crop(CropRect rect, std::string logoId, platform::CancellationToken) override {
    crops.emplace_back(rect, logoId);
    // Keeps the id and changes the name and the url, which lets a test tell replacing in place
    // from adding.
    return answer(logo(logoId, "Cropped", "https://img/cropped.png"));
  }
  platform::Future<void> remove(std::string logoId) override {
    removed.push_back(logoId);
    // Takes the failure directly, as answer deals in logos; hold therefore has no effect on a
    // deletion.
    if (failure) return platform::Future<void>::failed(failure);
    return platform::Future<void>::ready();
  }
  platform::Future<std::optional<PickedLogoFile>> pickImageFile() override {
    return platform::Future<std::optional<PickedLogoFile>>::ready(picked);
  }
  platform::Future<S3Object> uploadCompanyLogo(PickedLogoFile file, std::string companyId,
                                               platform::CancellationToken) override {
    uploads.emplace_back(file.name, companyId);
    // The limit is 2097152 bytes and goes by the size field, not by the bytes, so a test can pass
    // 3 * 1024 * 1024 = 3145728 with no content and be refused. A size of exactly 2097152 is
    // accepted.
    if (file.size > 2 * 1024 * 1024) {
      return platform::Future<S3Object>::failed(
          std::make_exception_ptr(std::runtime_error("Exception: File size exceeds 2MB limit")));
    }
    S3Object stored(std::string("img-1"), "bucket", "logos/acme.png");
    return platform::Future<S3Object>::ready(stored);
  }
  platform::Future<std::vector<std::uint8_t>> fetchImage(std::string url) override {
    fetched.push_back(url);
    // The same picture for whatever url, so a test learns which image the dialog asked for from
    // fetched and not from what is drawn.
    return platform::Future<std::vector<std::uint8_t>>::ready(test::pngBytes(200, 100));
  }

  // Completes the call held last. There must be one, as back() on an empty vector is undefined,
  // and the completer stays in held, so each release needs a newly held call.
  void release(BrandLogo result) { held.back().complete(std::move(result)); }

  std::vector<BrandLogo> logos;
  std::exception_ptr listFailure;
  // Applies to create, crop and remove until a test clears it; list has a failure of its own.
  std::exception_ptr failure;
  bool hold = false;
  std::optional<PickedLogoFile> picked;
  int lists = 0;
  std::vector<std::pair<std::string, std::string>> created;
  std::vector<std::pair<CropRect, std::string>> crops;
  std::vector<std::string> removed;
  std::vector<std::pair<std::string, std::string>> uploads;
  std::vector<std::string> fetched;
  std::vector<platform::Completer<BrandLogo>> held;

 private:
  platform::Future<BrandLogo> answer(BrandLogo result) {
    // Tested before hold: with both set the call fails at once and nothing is left to release.
    if (failure) return platform::Future<BrandLogo>::failed(failure);
    if (!hold) return platform::Future<BrandLogo>::ready(std::move(result));
    held.emplace_back();
    return held.back().future();
  }
};

using BrandLogosValue = platform::AsyncValue<BrandLogosState>;

// Reduces the state to ids in list order, so one comparison checks both membership and position.
std::vector<std::string> ids(const BrandLogosState& state) {
  std::vector<std::string> out;
  for (const BrandLogo& each : state.logos) out.push_back(each.id);
  return out;
}

class BrandLogosTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    // Three different rows: one with an image, one without, and one with an empty name.
    service_->logos = {logo("a", "Acme", "https://img/a.png"), logo("b", "Beta"), logo("c", "")};
    container_.notifier(brandLogoServiceProvider).set(service_);
  }

  // Loads the list and keeps it alive for the test.
  const BrandLogosState& loaded() {
    subscription_ = container_.listen(brandLogosProvider, [](const BrandLogosValue*, const BrandLogosValue&) {});
    static_cast<void>(test::runUntilComplete(container_.future(brandLogosProvider)));
    // Refers to the value the container holds now. After a mutation the tests read the provider
    // again instead of keeping this reference.
    return *container_.read(brandLogosProvider).value();
  }
  BrandLogosNotifier& notifier() { return container_.notifier(brandLogosProvider); }

  std::shared_ptr<ScriptedBrandLogoService> service_ = std::make_shared<ScriptedBrandLogoService>();
  platform::ProviderContainer container_;
  // Declared after container_ and so destroyed before it: the subscription ends while its
  // container still exists.
  platform::ProviderSubscription subscription_;
  std::vector<std::pair<BrandLogoToastLevel, std::string>> toasts_;
};

TEST(BrandLogoNameTest, AFileProposesItsNameUpToTheLastDotUnlessTheOnlyDotLeads) {
  // The cut is at the last dot unless that dot is the first character: "a." gives "a", while
  // ".png" would be left empty and stays whole.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"acme.logo.png", "acme.logo"}, {"README", "README"}, {".png", ".png"}, {"logo.png", "logo"}, {"a.", "a"}};
  for (const auto& [file, expected] : cases) {
    EXPECT_EQ(CompanyBrandLogosSection::brandLogoNameFromFile(file), expected) << file;
  }
}

TEST(BrandLogoCropBodyTest, ACropSendsItsOriginWidthAndHeightInFractions) {
  // The rectangle is left, top, right, bottom, so the size is a difference: 0.6 - 0.1 = 0.5 and
  // 0.9 - 0.2 = 0.7. Such differences are not exact in binary, hence the tolerance below; x and y
  // pass through unchanged.
  const Json body = BrandLogoService::cropBody({0.1, 0.2, 0.6, 0.9});
  EXPECT_DOUBLE_EQ(body["x"].get<double>(), 0.1);
  EXPECT_DOUBLE_EQ(body["y"].get<double>(), 0.2);
  EXPECT_NEAR(body["width"].get<double>(), 0.5, 1e-12);
  EXPECT_NEAR(body["height"].get<double>(), 0.7, 1e-12);
}

TEST_F(BrandLogosTest, ANewLogoGoesFirstACropReplacesInPlaceAndADeleteRemoves) {
  EXPECT_EQ(ids(loaded()), (std::vector<std::string>{"a", "b", "c"}));

  const BrandLogo created = test::runUntilComplete(notifier().createBrandLogo("img-9", "Gamma"));
  EXPECT_EQ(created.id, "new");
  EXPECT_EQ(service_->created, (std::vector<std::pair<std::string, std::string>>{{"img-9", "Gamma"}}));
  EXPECT_EQ(ids(*container_.read(brandLogosProvider).value()), (std::vector<std::string>{"new", "a", "b", "c"}));

  static_cast<void>(test::runUntilComplete(notifier().cropBrandLogo({0.1, 0.2, 0.6, 0.9}, "b")));
  const BrandLogosState& cropped = *container_.read(brandLogosProvider).value();
  EXPECT_EQ(ids(cropped), (std::vector<std::string>{"new", "a", "b", "c"}));
  // Index 2, because the new logo in front has moved "b" on from index 1.
  EXPECT_EQ(cropped.logos[2].name, "Cropped");
  ASSERT_EQ(service_->crops.size(), 1U);
  EXPECT_EQ(service_->crops[0].first, (CropRect{0.1, 0.2, 0.6, 0.9}));

  test::runUntilComplete(notifier().deleteBrandLogo("a"));
  EXPECT_EQ(ids(*container_.read(brandLogosProvider).value()), (std::vector<std::string>{"new", "b", "c"}));
  EXPECT_FALSE(container_.read(brandLogosProvider).value()->isBusy);
}

TEST_F(BrandLogosTest, AMutationIsBusyWhileItRunsAndAFailureRestoresTheListAndRethrows) {
  static_cast<void>(loaded());
  // Holding the answer keeps the creation open, so that isBusy can be seen as true before release.
  service_->hold = true;
  platform::Future<BrandLogo> creating = notifier().createBrandLogo("img-9", "Gamma");
  EXPECT_TRUE(container_.read(brandLogosProvider).value()->isBusy);
  service_->release(logo("new", "Gamma"));
  static_cast<void>(test::runUntilComplete(creating));
  EXPECT_FALSE(container_.read(brandLogosProvider).value()->isBusy);

  service_->hold = false;
  service_->failure = std::make_exception_ptr(std::runtime_error("backend down"));
  // This deletion fails: "b" must still be in its old place afterwards, and isBusy must be cleared
  // on the failing path too.
  platform::Future<void> deleting = notifier().deleteBrandLogo("b");
  EXPECT_THROW(test::runUntilComplete(deleting), std::runtime_error);
  const BrandLogosState& after = *container_.read(brandLogosProvider).value();
  EXPECT_EQ(ids(after), (std::vector<std::string>{"new", "a", "b", "c"}));
  EXPECT_FALSE(after.isBusy);
}

TEST_F(BrandLogosTest, AMutationBeforeTheListLoadedCallsTheBackendButLeavesTheStateAlone) {
  // With an empty backend list, a logo that the early creation put into the state would stand out
  // at the end; the scripted create does not add to logos.
  service_->logos.clear();
  // A list that is still loading: the scripted one answers at once, so the state is read before the loop runs.
  subscription_ = container_.listen(brandLogosProvider, [](const BrandLogosValue*, const BrandLogosValue&) {});
  ASSERT_FALSE(container_.read(brandLogosProvider).hasValue());
  platform::Future<BrandLogo> creating = notifier().createBrandLogo("img-1", "Early");
  EXPECT_FALSE(container_.read(brandLogosProvider).hasValue());
  EXPECT_EQ(test::runUntilComplete(creating).id, "new");
  EXPECT_EQ(service_->created.size(), 1U);
  static_cast<void>(test::runUntilComplete(container_.future(brandLogosProvider)));
  EXPECT_TRUE(container_.read(brandLogosProvider).value()->logos.empty()) << "the list as the backend gave it";
}

class BrandLogosViewTest : public BrandLogosTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    BrandLogosTest::SetUp();
  }

  CompanyBrandLogosSection& section(bool canEdit = true) {
    section_ = std::make_unique<CompanyBrandLogosSection>(
        container_,
        CompanyBrandLogosSectionOptions{
            .companyId = "co-1",
            .canEdit = canEdit,
            .showCard = true,
            .onToast = [this](BrandLogoToastLevel level,
                              const std::string& text) { toasts_.emplace_back(level, text); }},
        test::lightTheme());
    window_.set_default_size(640, 480);
    // The question before a delete appears inside this window, over the section, and not as a
    // toplevel; the overlay gives it a place.
    overlay_.add(*section_);
    window_.add(overlay_);
    window_.show_all();
    // The list loads asynchronously, so the section is returned only after the wait for its first
    // row.
    EXPECT_TRUE(test::runLoopUntil([this] { return find("brand_logo_row_a") != nullptr; }));
    return *section_;
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(window_, name); }
  // Takes the root to search from, because the prompt for the name is a separate toplevel while
  // the other buttons are inside window_.
  static void press(Gtk::Widget& root, const std::string& name) {
    auto* button = test::findWidgetAs<Gtk::Button>(root, name);
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    test::pumpEvents();
  }
  // Null, with a failure recorded, when no such window turns up in time; callers check for null
  // before they use it.
  Gtk::Window* dialog(const std::string& name) {
    Gtk::Window* found = nullptr;
    EXPECT_TRUE(test::runLoopUntil([&] { return (found = test::findToplevel(name)) != nullptr; })) << name;
    return found;
  }
  void TearDown() override {
    // Gtk::Bin has a remove() without arguments that hides the one taking a widget; the cast
    // reaches the latter. The section has to leave the overlay before reset destroys it.
    if (section_) static_cast<Gtk::Container&>(overlay_).remove(*section_);
    section_.reset();
  }

  Gtk::Window window_;
  Gtk::Overlay overlay_;
  std::unique_ptr<CompanyBrandLogosSection> section_;
};

TEST_F(BrandLogosViewTest, TheSectionListsTheLogosWithUntitledOnesNamedSo) {
  section();
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(window_, "brand_logo_name_a")->get_text(), "Acme");
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(window_, "brand_logo_name_c")->get_text(), "Untitled logo");
  EXPECT_NE(find("brand_logos_upload"), nullptr);
  EXPECT_NE(find("brand_logo_delete_b"), nullptr);
  // GTK reports a size of 1 by 1 until the first layout, and a picture taken then would show
  // nothing.
  ASSERT_TRUE(test::runLoopUntil([this] { return section_->get_allocated_width() > 1; }));
  test::pumpEvents();
  static_cast<void>(test::saveScreenshot(*section_, "company_brand_logos_section"));
}

TEST_F(BrandLogosViewTest, AnUploadAsksForTheNameAndReportsSuccessOrTheUploadCheckWithItsPrefix) {
  section();
  service_->picked = PickedLogoFile{"acme.logo.png", 1024, {}};
  press(window_, "brand_logos_upload");
  Gtk::Window* prompt = dialog("brand_logo_name_dialog");
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->get_title(), "Name this logo");
  auto* field = test::findWidgetAs<Gtk::Entry>(*prompt, "brand_logo_name_field");
  EXPECT_EQ(field->get_text(), "acme.logo");
  EXPECT_EQ(field->get_placeholder_text(), "Logo name");
  // Blanks only: the section falls back to the name proposed from the file, as the recorded
  // creation below shows.
  field->set_text("  ");
  press(*prompt, "brand_logo_name_upload");
  ASSERT_TRUE(test::runLoopUntil([this] { return !toasts_.empty(); }));
  EXPECT_EQ(toasts_.back(), std::make_pair(BrandLogoToastLevel::success, std::string("Logo uploaded.")));
  // "img-1" is the id of the object the scripted upload returned, so this also checks that the
  // upload's result is what the logo is created from.
  EXPECT_EQ(service_->created.back(), std::make_pair(std::string("img-1"), std::string("acme.logo")));
  EXPECT_EQ(service_->uploads.back().second, "co-1");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("brand_logo_row_new") != nullptr; }));

  // Over the scripted limit. The name is still asked for, because the size is checked by the
  // upload and that comes after the prompt.
  service_->picked = PickedLogoFile{"big.png", 3 * 1024 * 1024, {}};
  press(window_, "brand_logos_upload");
  prompt = dialog("brand_logo_name_dialog");
  ASSERT_NE(prompt, nullptr);
  press(*prompt, "brand_logo_name_upload");
  ASSERT_TRUE(test::runLoopUntil([this] { return toasts_.size() == 2; }));
  // The section puts its own words in front and leaves the error text as it came, "Exception: "
  // included.
  EXPECT_EQ(toasts_.back(),
            std::make_pair(BrandLogoToastLevel::error,
                           std::string("Failed to upload logo: Exception: File size exceeds 2MB limit")));
}

TEST_F(BrandLogosViewTest, CancellingTheNameUploadsNothingAndShowsNoToast) {
  section();
  service_->picked = PickedLogoFile{"logo.png", 10, {}};
  press(window_, "brand_logos_upload");
  Gtk::Window* prompt = dialog("brand_logo_name_dialog");
  ASSERT_NE(prompt, nullptr);
  press(*prompt, "brand_logo_name_cancel");
  // Gives an upload started by mistake further turns to show itself before the lists are checked
  // for being empty.
  test::pumpEvents();
  EXPECT_TRUE(service_->uploads.empty());
  EXPECT_TRUE(toasts_.empty());
}

TEST_F(BrandLogosViewTest, ADeleteAsksAboutTheNamedLogoAndOnlyAnExplicitYesDeletes) {
  section();
  press(window_, "brand_logo_delete_a");
  ASSERT_NE(find("brand_logo_delete_card"), nullptr);
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(window_, "brand_logo_delete_title")->get_text(), "Delete Logo");
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(window_, "brand_logo_delete_message")->get_text(), "Delete \"Acme\"?");
  test::clickAt(*find("overlay_dialog_barrier"));  // closed without an answer
  ASSERT_TRUE(test::runLoopUntil([this] { return find("brand_logo_delete_card") == nullptr; }));
  EXPECT_TRUE(service_->removed.empty());

  press(window_, "brand_logo_delete_c");
  // A logo without a name is "this logo" in the question but "Untitled logo" in the list.
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(window_, "brand_logo_delete_message")->get_text(), "Delete \"this logo\"?");
  press(window_, "brand_logo_delete_confirm");
  ASSERT_TRUE(test::runLoopUntil([this] { return !toasts_.empty(); }));
  EXPECT_EQ(service_->removed, std::vector<std::string>{"c"});
  EXPECT_EQ(toasts_.back(), std::make_pair(BrandLogoToastLevel::success, std::string("Logo deleted.")));
  // The row is waited for separately from the toast, as the two need not change in the same turn.
  ASSERT_TRUE(test::runLoopUntil([this] { return find("brand_logo_row_c") == nullptr; }));
}

// Uses the window, find and press of the section's fixture but does not call section(), so
// section_ stays null and this TearDown has just the dialog to take out.
class DetailDialogTest : public BrandLogosViewTest {
 protected:
  BrandLogoDetailDialog& open(BrandLogo shown, bool canEdit = true) {
    // The list is loaded first because the notifier leaves the state alone when a mutation comes
    // before it.
    static_cast<void>(loaded());
    detail_ = std::make_unique<BrandLogoDetailDialog>(
        container_,
        BrandLogoDetailDialogOptions{
            std::move(shown), canEdit,
            [this](BrandLogoToastLevel level, const std::string& text) { toasts_.emplace_back(level, text); }},
        test::lightTheme(), [this] { ++closes_; });
    window_.add(*detail_);
    window_.show_all();
    test::pumpEvents();
    return *detail_;
  }
  void TearDown() override {
    if (detail_) window_.remove();
    detail_.reset();
  }

  std::unique_ptr<BrandLogoDetailDialog> detail_;
  // The dialog asks its host to close it through a callback. Here that is merely counted, and the
  // dialog stays in the window until TearDown.
  int closes_ = 0;
};

TEST_F(DetailDialogTest, ApplyingTheWholeImageLeavesCropModeWithoutARequestOrAToast) {
  BrandLogoDetailDialog& detail = open(logo("a", "Acme", "https://img/a.png"));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("brand_logo_dialog_image") != nullptr; }));
  press(window_, "brand_logo_dialog_crop");
  EXPECT_TRUE(detail.cropMode());
  ASSERT_NE(detail.cropOverlay(), nullptr);
  // Nothing has been dragged, so the rectangle still covers the whole image and there is nothing
  // to ask of the backend.
  press(window_, "brand_logo_dialog_apply_crop");
  EXPECT_FALSE(detail.cropMode());
  EXPECT_TRUE(service_->crops.empty());
  EXPECT_TRUE(toasts_.empty());
}

TEST_F(DetailDialogTest, ADraggedCropIsSentAndTheCroppedLogoShownWithAToast) {
  BrandLogoDetailDialog& detail = open(logo("a", "Acme", "https://img/a.png"));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("brand_logo_dialog_image") != nullptr; }));
  press(window_, "brand_logo_dialog_crop");
  CropRectOverlay* overlay = detail.cropOverlay();
  ASSERT_NE(overlay, nullptr);
  // The drags below are computed from the overlay's size, so it must have been laid out first.
  ASSERT_TRUE(test::runLoopUntil([overlay] { return overlay->get_allocated_width() > 10; }));
  test::pumpEvents();
  const int width = overlay->get_allocated_width(), height = overlay->get_allocated_height();
  // The top-left corner to (0.1, 0.2), then the bottom-right one to (0.6, 0.9).
  overlay->dragBegin(0, 0);
  // dragBegin takes a point and dragUpdate the offset from it. At a width of 400 the left edge
  // moves by 40 to 0.1; the second drag starts at 400 and moves by -160 to 240, which is 0.6.
  overlay->dragUpdate(0.1 * width, 0.2 * height);
  overlay->dragBegin(width, height);
  overlay->dragUpdate(-0.4 * width, -0.1 * height);
  test::pumpEvents();
  static_cast<void>(test::saveScreenshot(window_, "brand_logo_detail_crop"));
  const CropRect chosen = detail.cropRect();
  EXPECT_NEAR(chosen.left, 0.1, 0.01);
  EXPECT_NEAR(chosen.top, 0.2, 0.01);
  const Json body = BrandLogoService::cropBody(chosen);
  EXPECT_NEAR(body["width"].get<double>(), 0.5, 0.01);
  EXPECT_NEAR(body["height"].get<double>(), 0.7, 0.01);

  // Holds the crop open, so that the busy state and the disabled close button can be checked
  // before the answer.
  service_->hold = true;
  press(window_, "brand_logo_dialog_apply_crop");
  EXPECT_TRUE(detail.busy());
  EXPECT_FALSE(test::findWidgetAs<Gtk::Button>(window_, "brand_logo_dialog_close")->get_sensitive());
  ASSERT_EQ(service_->crops.size(), 1U);
  // Compared exactly, unlike the drag results above: what is sent must be the very rectangle the
  // dialog reported.
  EXPECT_EQ(service_->crops[0].first, chosen);
  EXPECT_EQ(service_->crops[0].second, "a");
  service_->release(logo("a", "Acme cropped", "https://img/a2.png"));
  ASSERT_TRUE(test::runLoopUntil([this] { return !toasts_.empty(); }));
  EXPECT_EQ(toasts_.back(), std::make_pair(BrandLogoToastLevel::success, std::string("Logo cropped.")));
  EXPECT_FALSE(detail.cropMode());
  // The dialog now shows the logo from the answer and no longer the one it was opened with.
  EXPECT_EQ(detail.logo().imageUrl, "https://img/a2.png");
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(window_, "brand_logo_dialog_title")->get_text(), "Acme cropped");
  // A new url means a new fetch. back() has an element to return, since the first image was
  // fetched before cropping began.
  ASSERT_TRUE(test::runLoopUntil([this] { return service_->fetched.back() == "https://img/a2.png"; }));
}

TEST_F(DetailDialogTest, AFailedCropStaysInCropModeAndReportsTheErrorWithItsPrefix) {
  BrandLogoDetailDialog& detail = open(logo("a", "Acme", "https://img/a.png"));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("brand_logo_dialog_image") != nullptr; }));
  press(window_, "brand_logo_dialog_crop");
  ASSERT_TRUE(test::runLoopUntil([&detail] { return detail.cropOverlay()->get_allocated_width() > 10; }));
  // Any real drag will do here, but one is needed: with the whole image selected no request would
  // be sent and so none could fail.
  detail.cropOverlay()->dragBegin(5, 5);
  detail.cropOverlay()->dragUpdate(40, 30);
  service_->failure = std::make_exception_ptr(std::runtime_error("Server error"));
  press(window_, "brand_logo_dialog_apply_crop");
  ASSERT_TRUE(test::runLoopUntil([this] { return !toasts_.empty(); }));
  EXPECT_EQ(toasts_.back(),
            std::make_pair(BrandLogoToastLevel::error, std::string("Failed to crop logo: Server error")));
  EXPECT_TRUE(detail.cropMode());
  // Busy has to end on failure as well, or the dialog would be stuck with its close button
  // disabled.
  EXPECT_FALSE(detail.busy());
}

TEST_F(DetailDialogTest, ALogoWithoutAStoredImageSaysSoAndOffersNoCrop) {
  open(logo("b", "Beta"));
  auto* error = test::findWidgetAs<Gtk::Label>(window_, "brand_logo_dialog_error");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->get_text(), "This logo has no stored image.");
  EXPECT_EQ(find("brand_logo_dialog_crop"), nullptr);
  // A different widget from the "brand_logo_dialog_close" button of the crop test; it has to call
  // the same close callback, once.
  press(window_, "brand_logo_dialog_close_button");
  EXPECT_EQ(closes_, 1);
}

}  // namespace
}  // namespace tessarel::brand_logos_test
