/*
 * Follows dropped paths from sorting by extension, through the size and image-count limits, to the
 * controller's pending uploads and the requests they make. The first tests call the pure sorting
 * and message helpers; the fixture tests write real files into the sandbox and drop them on a
 * loaded assessment. A recording context collects the toasts and dialogs, while the fake backend
 * answers the uploads. A drop completes once its photos are queued, so tests that care about the
 * upload itself wait for it separately.
 */
#include "app/services/images/dropped_image_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/services/images/image_drop_context.h"
#include "platform/channels/file_selector_client.h"
#include "tests/app/services/providers/assessment_detail_test_fixture.h"
#include "tests/app/services/providers/chosen_files_transport.h"
#include "tests/support/sandbox.h"

namespace tessarel::dropped_image_files_test {
namespace {

using test::runUntilComplete;

TEST(DroppedImageFilesTest, OnlyTheImageExtensionsAreTaken) {
  // Extensions match in any case, so PHOTO.JPG and a.Tiff pass, while tif and jfif are refused
  // although tiff is accepted. The dot in dir.v1 belongs to the directory, so scan counts as
  // having no extension.
  const DroppedFileSorting sorting =
      sortDroppedFiles({"/home/u/PHOTO.JPG", "/home/u/photo.tif", "/home/u/photo", "/home/u/dir.v1/scan",
                        "/home/u/b.pdf", "/home/u/roof.heic", "/home/u/old.jfif", "/home/u/a.Tiff", "plain.svg"});
  EXPECT_EQ(sorting.imagePaths,
            (std::vector<std::string>{"/home/u/PHOTO.JPG", "/home/u/roof.heic", "/home/u/a.Tiff", "plain.svg"}));
  // Skipped files keep the last path component, since these names go into a message; accepted ones
  // keep the full path for reading.
  EXPECT_EQ(sorting.skippedNames, (std::vector<std::string>{"photo.tif", "photo", "scan", "b.pdf", "old.jfif"}));
}

TEST(DroppedImageFilesTest, SkippedFilesAreNamedAloneOrCounted) {
  EXPECT_EQ(skippedFilesMessage({}), std::nullopt);
  EXPECT_EQ(skippedFilesMessage({"b.pdf"}),
            std::optional<std::string>("b.pdf is not an image. Use the Files tab to upload documents."));
  EXPECT_EQ(skippedFilesMessage({"a.pdf", "b.docx", "c.xlsx"}),
            std::optional<std::string>("3 non-image files skipped. Use the Files tab to upload documents."));
  EXPECT_EQ(oversizedImageMessage("huge.jpg"), "huge.jpg is larger than 50 MB and was not uploaded.");
}

// Records what the drop would show. mounted() answers from shown, so a test can make the view
// disappear by clearing that flag.
class RecordingDropContext final : public ImageDropContext {
 public:
  platform::FileSelectorClient& fileSelector() override { return selector_; }
  [[nodiscard]] bool mounted() const override { return shown; }
  platform::Future<void> showImageLimitDialog() override {
    ++limitDialogs;
    // The dialog's future is already complete, so a refused drop does not wait for someone to
    // close it.
    return platform::Future<void>::ready();
  }
  void showErrorToast(const std::string& message) override { errors.push_back(message); }
  void showInfoToast(const std::string& message) override { infos.push_back(message); }

  bool shown = true;
  int limitDialogs = 0;
  std::vector<std::string> errors;
  std::vector<std::string> infos;

 private:
  // Must stay declared before selector_, which is constructed from it; members are initialised in
  // declaration order.
  test::ChosenFilesTransport transport_;
  platform::FileSelectorClient selector_{transport_};
};

class ProcessDroppedImageFilesTest : public test::AssessmentDetailTest {
 protected:
  ProcessDroppedImageFilesTest() {
    // Answers a create by echoing the posted JSON with a fresh id, "new-1", "new-2" and so on. Of
    // the nested image object only the id is kept, next to a fixed key and bucket.
    backend_.on("POST", "/go-api/assessment-images", [this](const test::FakeRequest& request) {
      Json image = Json::parse(request.body);
      image["id"] = "new-" + std::to_string(++created);
      image["image"] = {{"id", image["image"]["id"]}, {"key", "content/photo"}, {"bucket", "photos"}};
      return test::FakeResponse{.body = image.dump()};
    });
    backend_.onPrefix("POST", "/go-api/assessment-images/",
                      [](const test::FakeRequest&) { return test::FakeResponse{.body = "{}"}; });
  }

  static std::string fileOfSize(const std::string& name, std::uintmax_t size) {
    const std::filesystem::path path = test::sandboxDir() / "dropped" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "bytes of " << name;
    // Stretches the file to the wanted size after a few bytes are written, so a 50 MB photo needs
    // no 50 MB write. The temporary stream above is closed by the end of its statement, before the
    // resize.
    std::filesystem::resize_file(path, size);
    return path.string();
  }
  void drop(std::vector<std::string> paths) {
    // shared_from_this() hands over shared ownership, so the controller must itself be held by a
    // shared_ptr.
    runUntilComplete(
        processDroppedImageFiles(state().assessment, context, controller().shared_from_this(), std::move(paths)));
  }
  [[nodiscard]] std::vector<std::string> pendingNames() {
    std::vector<std::string> names;
    for (const PendingImageUpload& upload : state().pendingUploads) names.push_back(upload.file.name());
    return names;
  }

  std::shared_ptr<RecordingDropContext> context = std::make_shared<RecordingDropContext>();
  test::FakeUploadStorage storage_{backend_};
  int created = 0;
};

TEST_F(ProcessDroppedImageFilesTest, ADocumentBesideAPhotoIsNamedAndThePhotoUploads) {
  load();
  drop({fileOfSize("a.jpg", 64), fileOfSize("b.pdf", 64)});
  EXPECT_EQ(context->infos, std::vector<std::string>{"b.pdf is not an image. Use the Files tab to upload documents."});
  // The photo is still pending here because drop() returns before the upload finishes; the waits
  // below see the request go out and then the image arrive.
  EXPECT_EQ(pendingNames(), std::vector<std::string>{"a.jpg"});
  ASSERT_TRUE(waitWithTimePassing([&] { return requestsTo("POST", "/go-api/assessment-images") == 1; }));
  EXPECT_TRUE(waitWithTimePassing([&] { return state().images.size() == 1; }));
}

TEST_F(ProcessDroppedImageFilesTest, TwoPhotosAndThreeDocumentsQueueTheTwoAndCountTheThree) {
  load();
  drop({fileOfSize("a.png", 64), fileOfSize("x.pdf", 64), fileOfSize("b.webp", 64), fileOfSize("y.docx", 64),
        fileOfSize("z", 64)});
  EXPECT_EQ(context->infos,
            std::vector<std::string>{"3 non-image files skipped. Use the Files tab to upload documents."});
  EXPECT_EQ(pendingNames(), (std::vector<std::string>{"a.png", "b.webp"}));
}

TEST_F(ProcessDroppedImageFilesTest, APhotoOverTheCapIsRefusedUnreadAndTheOthersGoOn) {
  load();
  // The cap is 50 * 1024 * 1024 = 52428800 bytes and is inclusive: edge.jpg is exactly at it and
  // passes, huge.jpg is one byte over.
  drop({fileOfSize("huge.jpg", 52428801), fileOfSize("edge.jpg", 52428800), fileOfSize("small.jpg", 64)});
  EXPECT_EQ(context->errors, std::vector<std::string>{"huge.jpg is larger than 50 MB and was not uploaded."});
  EXPECT_EQ(pendingNames(), (std::vector<std::string>{"edge.jpg", "small.jpg"}));
}

TEST_F(ProcessDroppedImageFilesTest, ARapidAssessmentRefusesADropThatWouldPassFiveImages) {
  assessmentAnswer.body = R"({"id":"a1","category":"BASICASSESSMENT"})";
  images = Json::array({test::imageJson("i1"), test::imageJson("i2"), test::imageJson("i3")});
  load();
  // Pending uploads count towards the limit along with stored images: 3 + 1 = 4 before the first
  // drop.
  controller().addPendingUploads(
      {runUntilComplete(PendingImageUpload::create(PlatformFile(fileOfSize("p.jpg", 64)), "p1"))});
  // Two more would make 6, so the whole drop is refused instead of being cut down to the one that
  // fits.
  drop({fileOfSize("a.jpg", 64), fileOfSize("b.jpg", 64)});
  EXPECT_EQ(context->limitDialogs, 1);
  EXPECT_EQ(pendingNames(), std::vector<std::string>{"p.jpg"});
  EXPECT_EQ(requestsTo("POST", "/go-api/assessment-images"), 0u);

  // One more makes exactly 5, which is allowed; the dialog count stays at 1 from the drop before.
  drop({fileOfSize("c.jpg", 64)});
  EXPECT_EQ(context->limitDialogs, 1);
  EXPECT_EQ(pendingNames(), (std::vector<std::string>{"p.jpg", "c.jpg"}));
}

TEST_F(ProcessDroppedImageFilesTest, AViewGoneBeforeTheDropEndsShowsNothing) {
  load();
  // Hiding the view silences the messages, but sorting and the size cap still apply: just a.jpg is
  // queued.
  context->shown = false;
  drop({fileOfSize("a.jpg", 64), fileOfSize("b.pdf", 64), fileOfSize("huge.png", 52428801)});
  EXPECT_TRUE(context->infos.empty());
  EXPECT_TRUE(context->errors.empty());
  EXPECT_EQ(pendingNames(), std::vector<std::string>{"a.jpg"}) << "the controller's uploads go on";
}

TEST_F(ProcessDroppedImageFilesTest, ADropIsReadAFewFilesAtATimeEachIntoOneBufferForPreviewAndUpload) {
  test::FakeHold hold;
  // Takes over from the fixture's route for this test. The answers wait on hold, which keeps
  // uploads in flight until the release below; the handler's copy and the test's own share that
  // state.
  backend_.on("POST", "/go-api/assessment-images", [this, hold](const test::FakeRequest& request) {
    Json image = Json::parse(request.body);
    image["id"] = "new-" + std::to_string(++created);
    image["image"] = {{"id", image["image"]["id"]}, {"key", "content/photo"}, {"bucket", "photos"}};
    return test::FakeResponse{.body = image.dump(), .hold = hold};
  });
  load();
  std::vector<std::string> paths;
  for (int i = 0; i < 6; ++i) paths.push_back(fileOfSize("p" + std::to_string(i) + ".jpg", 4096 + i));
  drop(paths);
  // Every photo is listed at once; none is read yet.
  EXPECT_EQ(pendingNames(), (std::vector<std::string>{"p0.jpg", "p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg"}));
  // Counts the uploads whose bytes have been loaded; previewBytes stays null until a file is read.
  const auto read = [this] {
    return std::count_if(state().pendingUploads.begin(), state().pendingUploads.end(),
                         [](const PendingImageUpload& upload) { return upload.previewBytes != nullptr; });
  };
  // Real time only: virtual time passing while the loopback requests travel would time the held ones out, and their
  // slots would read the next files.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == AssessmentDetailController::kDroppedFilesInFlight; },
                                 std::chrono::seconds(10)));
  // Reads are tied to upload slots: with the answers held, the files beyond the limit stay unread,
  // which bounds the memory a large drop takes.
  EXPECT_EQ(read(), static_cast<long>(AssessmentDetailController::kDroppedFilesInFlight));
  for (const PendingImageUpload& upload : state().pendingUploads) {
    if (!upload.previewBytes) continue;
    const std::shared_ptr<const PendingImageUpload::Bytes> sent = runUntilComplete(upload.file.sharedBytes());
    // Compares addresses, not contents: a second read of the same file would give equal bytes in
    // another buffer and fail here.
    EXPECT_EQ(sent.get(), upload.previewBytes.get()) << upload.file.name() << " is held once";
  }
  // Freeing the held answers opens the slots for the remaining files, so all six arrive with one
  // create request each.
  hold.release();
  ASSERT_TRUE(waitWithTimePassing([&] { return state().images.size() == 6; }));
  EXPECT_EQ(requestsTo("POST", "/go-api/assessment-images"), 6u);
}

TEST_F(ProcessDroppedImageFilesTest, AnUnreadableFileQueuesNothingOfTheDrop) {
  load();
  // a.jpg is readable and comes first, yet it is not queued either: the error reaches the caller
  // before anything of the drop is added.
  EXPECT_ANY_THROW(drop({fileOfSize("a.jpg", 64), (test::sandboxDir() / "gone.jpg").string()}));
  EXPECT_TRUE(state().pendingUploads.empty());
  // An empty drop is a quiet no-op, with no message about skipped files.
  drop({});
  EXPECT_TRUE(context->infos.empty());
}

}  // namespace
}  // namespace tessarel::dropped_image_files_test
