/*
 * Checks how images inside markdown end up as a picture or as a short text saying why not. Links
 * to assessment images go through a loader that answers from the fixture's records and counts its
 * calls, web links go to a fake backend, and resource links read from a folder in the sandbox.
 * Some tests open a whole markdown file, others build a single image widget. Both read the outcome
 * by walking the window's widget tree. Web images also need the user's consent, which a test gives
 * by pressing the load button or directly on the consent object.
 */
#include "app/screens/assessments/tender/widgets/viewers/markdown_image.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/screens/assessments/tender/widgets/viewers/markdown_file_viewer.h"
#include "shared/src/models/s3_object.h"
#include "tests/app/screens/assessments/tender/widgets/viewers/viewer_window_test_support.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/sandbox.h"

namespace tessarel::markdown_image_test {
namespace {

using Bytes = FileViewerItem::Bytes;

FileViewerItem markdownImageMarkdownItem(const std::string& id, const std::string& text) {
  FileViewerItem item;
  item.id = id;
  item.name = "Scope notes.md";
  item.s3Object = std::make_shared<S3Object>("s3-" + id, "bucket", id + ".md");
  item.s3Object->bytes = std::make_shared<const Bytes>(text.begin(), text.end());
  return item;
}

// Without bytes the JSON has no "image" entry, which gives a record that exists but has no
// picture. With bytes the entry must be parsed first, because they are attached to the stored
// object it creates.
AssessmentImage recordWith(const std::string& id, std::optional<Bytes> bytes) {
  Json json = {{"id", id}};
  if (bytes) json["image"] = {{"id", "s3-" + id}, {"bucket", "bucket"}, {"key", "photos/" + id + ".png"}};
  AssessmentImage image = AssessmentImage::fromJson(json);
  if (bytes) image.image->bytes = std::make_shared<const Bytes>(*bytes);
  return image;
}

class MarkdownImageTest : public test::ViewerWindowTest {
 protected:
  // Answers each id from `records`, failing ids not there; counts the requests.
  AssessmentImageRequests::Loader loader() {
    // The loader keeps a pointer to the fixture, so it may be used only while the test runs.
    return [this](std::string id) {
      // Counted before the lookup, so requests that fail are counted too.
      ++requests_[id];
      const auto found = records_.find(id);
      if (found == records_.end()) {
        return platform::Future<AssessmentImage>::failed(std::make_exception_ptr(std::runtime_error("HTTP 500")));
      }
      return platform::Future<AssessmentImage>::ready(found->second);
    };
  }

  std::vector<std::string> imageTexts() {
    std::vector<std::string> texts;
    collectImageTexts(window_, texts);
    return texts;
  }

  // Walks the tree depth first and adds one entry for each markdown image, without descending into
  // it. An image whose text label is missing or hidden counts as "picture"; otherwise the entry is
  // the label's text.
  static void collectImageTexts(Gtk::Widget& widget, std::vector<std::string>& texts) {
    if (auto* image = dynamic_cast<MarkdownImage*>(&widget)) {
      auto* label = dynamic_cast<Gtk::Label*>(test::findWidgetByName(*image, "markdown_image_text"));
      texts.push_back(label && label->get_visible() ? std::string(label->get_text()) : "picture");
      return;
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) collectImageTexts(*child, texts);
    }
  }

  std::map<std::string, AssessmentImage> records_;
  std::map<std::string, int> requests_;
};

TEST_F(MarkdownImageTest, EachImageShowsItsPictureOrWhyNotAndAnAssessmentImageIsRequestedOnce) {
  // Set up before the viewer loads, so that the message about the failed image can be read back
  // below.
  test::useTelemetryInThisTest();
  // Three kinds of answer: 0x1 has a picture, 0x2 has a record without one, and 0x9, left out
  // here, makes the loader fail.
  records_.emplace("0x1", recordWith("0x1", test::pngBytes(1200, 600)));
  records_.emplace("0x2", recordWith("0x2", std::nullopt));
  // The space after the first 0x1 must not turn it into a second id, or the request count below
  // would not hold.
  const std::string text =
      "# Notes\n\n![site](assessment-image:0x1 )\n\n![again](assessment-image:0x1)\n\n![none](assessment-image:)\n\n"
      "![gone](assessment-image:0x2)\n\n![broken](assessment-image:0x9)\n\n![local](file:///etc/passwd)\n";
  MarkdownFileViewer viewer(markdownImageMarkdownItem("m-1", text), loader());
  show(viewer, 1280, 800);
  ASSERT_TRUE(test::runLoopUntil([&] { return !viewer.loading(); }));
  // Images finish on their own after the file itself has loaded, so the end of loading is not
  // enough to wait for.
  ASSERT_TRUE(test::runLoopUntil([&] {
    const auto texts = imageTexts();
    return std::count(texts.begin(), texts.end(), "picture") == 2;
  }));
  settle();
  // The text view lists its anchored children in no particular order.
  std::vector<std::string> shown = imageTexts();
  std::sort(shown.begin(), shown.end());
  // In sorted order these come from 0x2, the empty reference, the file link and 0x9, followed by
  // the two uses of 0x1.
  EXPECT_EQ(shown, (std::vector<std::string>{"Image not found", "Missing image reference", "Unable to display image",
                                             "Unable to load image", "picture", "picture"}));
  EXPECT_EQ(requests_["0x1"], 1);
  const auto messages = test::bufferedLogMessages();
  EXPECT_NE(std::find_if(messages.begin(), messages.end(),
                         [](const std::string& m) { return m.starts_with("Failed to load assessment image 0x9: "); }),
            messages.end());
  (void)test::saveScreenshot(window_, "markdown_file_viewer_images_1280.png");
  viewer.update(markdownImageMarkdownItem("m-2", text));
  ASSERT_TRUE(test::runLoopUntil([&] { return !viewer.loading(); }));
  settle();
  // A new file with the same links makes no further request: the viewer keeps the answer for 0x1
  // when its file changes.
  EXPECT_EQ(requests_["0x1"], 1);
}

TEST_F(MarkdownImageTest, WebImagesWaitBehindLoadImagesUntilTheUserAsksForThatFile) {
  test::FakeBackend backend;
  const Bytes png = test::pngBytes(40, 20);
  backend.respond("GET", "/a.png", 200, std::string(png.begin(), png.end()), "image/png");
  backend.respond("GET", "/b.png", 200, std::string(png.begin(), png.end()), "image/png");
  const std::string text = "# Site\n\n![a](" + backend.baseUrl() + "/a.png)\n\n![b](" + backend.baseUrl() +
                           "/b.png)\n\n![c](assessment-image:)\n";
  MarkdownFileViewer viewer(markdownImageMarkdownItem("m-web", text), loader());
  show(viewer, 1280, 800);
  ASSERT_TRUE(test::runLoopUntil([&] { return !viewer.loading(); }));
  // Gives a request that should not happen 100 ms to reach the backend before the log is checked.
  test::runLoopUntil([] { return false; }, std::chrono::milliseconds(100));
  settle();
  std::vector<std::string> waiting = imageTexts();
  std::sort(waiting.begin(), waiting.end());
  // The empty assessment reference shows its own error at once; waiting for consent concerns just
  // the two web links.
  EXPECT_EQ(waiting,
            (std::vector<std::string>{"Missing image reference", "Web image not loaded", "Web image not loaded"}));
  EXPECT_TRUE(backend.requests().empty()) << "opening the file asked the network for nothing";
  (void)test::saveScreenshot(window_, "markdown_file_viewer_web_images_1280.png");

  // Finds one load button by name; pressing it must fetch both web images.
  auto* load = dynamic_cast<Gtk::Button*>(find("markdown_image_load"));
  ASSERT_NE(load, nullptr);
  load->clicked();
  ASSERT_TRUE(test::runLoopUntil(
      [&] {
        const auto texts = imageTexts();
        return std::count(texts.begin(), texts.end(), "picture") == 2;
      },
      std::chrono::seconds(10)));
  EXPECT_EQ(backend.requests().size(), 2U) << "one press loads every web image of the file";
  EXPECT_FALSE(shown("markdown_image_load"));

  // Another file asks again.
  viewer.update(markdownImageMarkdownItem("m-web-2", text + "\nAnother file.\n"));
  ASSERT_TRUE(test::runLoopUntil([&] { return !viewer.loading(); }));
  test::runLoopUntil([] { return false; }, std::chrono::milliseconds(100));
  const auto again = imageTexts();
  // The links are the ones just loaded, yet they wait again, since consent given for one file does
  // not carry over to the next.
  EXPECT_EQ(std::count(again.begin(), again.end(), "Web image not loaded"), 2);
  EXPECT_EQ(backend.requests().size(), 2U);
}

struct OutsideImageCase {
  const char* label;
  // A path on the fake backend, or a resource link.
  std::string link;
  bool picture;
};

// GoogleTest finds this overload by the argument's type and prints the label in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const OutsideImageCase& given, std::ostream* out) { *out << given.label; }

// A class of its own, so that the cases repeat this test alone and not the plain tests of the base
// fixture.
class MarkdownOutsideImageTest : public MarkdownImageTest, public testing::WithParamInterface<OutsideImageCase> {};

TEST_P(MarkdownOutsideImageTest, AWebImageComesByAPlainClientAndAResourceFromTheAssets) {
  test::FakeBackend backend;
  const Bytes png = test::pngBytes(40, 20);
  backend.respond("GET", "/site.png", 200, std::string(png.begin(), png.end()), "image/png");
  backend.respond("GET", "/missing.png", 404, "", "text/plain");
  // Status and content type both claim a picture, but the bytes do not decode, so the result must
  // be the error text.
  backend.respond("GET", "/text.png", 200, "not an image", "image/png");
  // One byte more than the largest web image allowed.
  backend.respond("GET", "/huge.png", 200, std::string(MarkdownImage::kMaxWebImageBytes + 1, 'x'), "image/png");
  const std::filesystem::path assets = test::sandboxDir() / "assets";
  std::filesystem::create_directories(assets / "images");
  {
    // The inner scope closes the stream, so the file is fully written before the image reads it.
    std::ofstream out(assets / "images/logo.png", std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  // The backend's address is known only at run time, so web cases hold just a path starting with
  // "/". Resource links are passed on as they are.
  const std::string link = GetParam().link.starts_with("/") ? backend.baseUrl() + GetParam().link : GetParam().link;
  AssessmentImageRequests requests(loader());
  WebImageConsent webImages;
  // Consent is given up front; otherwise a web link would stay at "Web image not loaded".
  webImages.give();
  MarkdownImage image(link, "alt", requests, webImages, 900, assets);
  show(image, 400, 300);
  // Success and failure both count as settled, so one wait serves all the cases.
  ASSERT_TRUE(test::runLoopUntil([&] { return image.settled(); }, std::chrono::seconds(10))) << GetParam().label;
  settle();
  const std::vector<std::string> texts = imageTexts();
  EXPECT_EQ(texts, std::vector<std::string>{GetParam().picture ? "picture" : "Unable to display image"})
      << GetParam().label;
  // Web images must be fetched without the user's credentials. Resource cases make no request, so
  // the loop is empty for them.
  for (const test::RecordedRequest& request : backend.requests()) {
    EXPECT_FALSE(request.headers.has("Authorization")) << GetParam().label;
  }
  EXPECT_TRUE(requests_.empty());
}

// The labels become part of the test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MarkdownOutsideImageTest,
                         testing::Values(OutsideImageCase{"WebPicture", "/site.png", true},
                                         OutsideImageCase{"WebNotFound", "/missing.png", false},
                                         OutsideImageCase{"WebNoImage", "/text.png", false},
                                         OutsideImageCase{"WebPastTheBound", "/huge.png", false},
                                         OutsideImageCase{"ResourcePicture", "resource:images/logo.png", true},
                                         OutsideImageCase{"ResourceMissing", "resource:images/none.png", false},
                                         OutsideImageCase{"ResourceOutside", "resource:../images/logo.png", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MarkdownImageTest, AnImageDestroyedWhileItsWebPictureComesShowsNothingLater) {
  test::FakeBackend backend;
  const Bytes png = test::pngBytes(40, 20);
  test::FakeHold hold;
  backend.script(
      "GET", "/late.png",
      {test::FakeResponse{
          .status = 200, .body = std::string(png.begin(), png.end()), .contentType = "image/png", .hold = hold}});
  AssessmentImageRequests requests(loader());
  WebImageConsent webImages;
  webImages.give();
  // Held by pointer so that the test can destroy the widget in the middle of its download.
  auto image = std::make_unique<MarkdownImage>(backend.baseUrl() + "/late.png", "alt", requests, webImages, 900);
  show(*image, 400, 300);
  // Waits until the backend holds the request; destroying the image sooner might mean that no
  // download was under way.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }, std::chrono::seconds(10)));
  image.reset();
  hold.release();
  settle();
  EXPECT_TRUE(imageTexts().empty());
}

}  // namespace
}  // namespace tessarel::markdown_image_test
