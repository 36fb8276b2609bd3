/*
 * Checks the audio viewer in a window, with a fake player in place of real sound. A viewer loads
 * an item's bytes, puts them in a file of its own and hands the path to the player; update() swaps
 * the item, which removes the old file and starts the next load. The tests run the main loop until
 * loading() is false before they read a path or an error message.
 */
#include "app/screens/assessments/tender/widgets/viewers/audio_file_viewer.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/tender/widgets/viewers/file_viewer.h"
#include "shared/src/models/s3_object.h"
#include "tests/app/screens/assessments/tender/widgets/viewers/viewer_window_test_support.h"
#include "tests/app/widgets/fake_audio_player.h"

namespace tessarel::audio_file_viewer_test {
namespace {

using Bytes = FileViewerItem::Bytes;

// The bytes are already there, so such an item loads without a download. The test for slow and
// failing loads clears them and sets pendingLoad instead.
FileViewerItem audioItem(const std::string& id, std::optional<std::string> name, const std::string& key) {
  FileViewerItem item;
  item.id = id;
  item.name = std::move(name);
  item.s3Object = std::make_shared<S3Object>("s3-" + id, "bucket", key);
  item.s3Object->bytes = std::make_shared<const Bytes>(Bytes{'R', 'I', 'F', 'F'});
  return item;
}

class AudioFileViewerTest : public test::ViewerWindowTest {
 protected:
  test::FakeAudioPlayer* player_ = nullptr;
};

TEST_F(AudioFileViewerTest, TheBadgeIsTheNamesExtensionElseTheKeysAndAudioWithoutADot) {
  // A name that is present decides alone: "Walkthrough" has no dot, so the m4a of its key is
  // ignored. The key counts when there is no name.
  const std::vector<std::pair<FileViewerItem, std::string>> cases = {
      {audioItem("a1", "Walkthrough", "rec.m4a"), "AUDIO"},
      {audioItem("a2", std::nullopt, "recordings/rec.m4a"), "M4A"},
      {audioItem("a3", "Walkthrough.wav", "x"), "WAV"},
  };
  for (const auto& [item, badge] : cases) {
    AudioFileViewer viewer(item, nullptr, test::factoryOf(player_));
    show(viewer);
    EXPECT_EQ(textOf("file_viewer_toolbar_badge"), badge) << item.id;
    EXPECT_EQ(textOf("audio_file_viewer_name"), item.name.value_or("Audio file")) << item.id;
  }
}

TEST_F(AudioFileViewerTest, TheBytesArePlayedFromAPrivateFileThatGoesWithTheItem) {
  bool downloaded = false;
  auto viewer = std::make_unique<AudioFileViewer>(
      audioItem("a4", std::nullopt, "rec.wav"), [&] { downloaded = true; }, test::factoryOf(player_));
  show(*viewer);
  ASSERT_TRUE(test::runLoopUntil([&] { return !viewer->loading(); }));
  EXPECT_EQ(textOf("audio_file_viewer_name"), "Audio file");
  ASSERT_TRUE(viewer->playableFile());
  const std::filesystem::path first = *viewer->playableFile();
  EXPECT_TRUE(std::filesystem::exists(first));
  // With no name, the file's extension comes from the key rec.wav.
  EXPECT_EQ(first.extension(), ".wav");
  ASSERT_NE(player_, nullptr);
  EXPECT_EQ(player_->calls, std::vector<std::string>{"file " + first.string()});
  dynamic_cast<Gtk::Button*>(find("audio_file_viewer_download"))->clicked();
  EXPECT_TRUE(downloaded);
  settle();
  (void)test::saveScreenshot(window_, "audio_file_viewer_1280.png");

  viewer->update(audioItem("a5", "Other.mp3", "o.mp3"), nullptr);
  // Checked before the loop runs again: update() itself has to remove the old file, without
  // waiting for the next load to end.
  EXPECT_FALSE(std::filesystem::exists(first));
  ASSERT_TRUE(test::runLoopUntil([&] { return !viewer->loading(); }));
  const std::filesystem::path second = *viewer->playableFile();
  EXPECT_TRUE(std::filesystem::exists(second));
  viewer.reset();
  EXPECT_FALSE(std::filesystem::exists(second));
}

TEST_F(AudioFileViewerTest, AFailedLoadSaysSoAndALoadForAnItemNoLongerShownIsDropped) {
  // The completer keeps the first load open until the second item is shown, so its late bytes must
  // not replace the newer file or name.
  platform::Completer<std::shared_ptr<const Bytes>> download;
  FileViewerItem slow = audioItem("a6", "Slow.wav", "s.wav");
  slow.s3Object->bytes = nullptr;
  slow.s3Object->pendingLoad = download.future();
  AudioFileViewer viewer(slow, nullptr, test::factoryOf(player_));
  show(viewer);
  EXPECT_TRUE(viewer.loading());
  viewer.update(audioItem("a7", "Fast.wav", "f.wav"), nullptr);
  ASSERT_TRUE(test::runLoopUntil([&] { return !viewer.loading(); }));
  const std::filesystem::path shown = *viewer.playableFile();
  download.complete(std::make_shared<const Bytes>(Bytes{'x'}));
  settle();
  EXPECT_EQ(*viewer.playableFile(), shown);
  EXPECT_EQ(textOf("audio_file_viewer_name"), "Fast.wav");

  platform::Completer<std::shared_ptr<const Bytes>> failing;
  FileViewerItem broken = audioItem("a8", "Broken.wav", "b.wav");
  broken.s3Object->bytes = nullptr;
  broken.s3Object->pendingLoad = failing.future();
  viewer.update(broken, nullptr);
  // The error arrives while the broken item is still the one shown, so it is reported, with the
  // exception's own text after the colon.
  failing.completeError(std::make_exception_ptr(std::runtime_error("HTTP 500")));
  ASSERT_TRUE(test::runLoopUntil([&] { return !viewer.loading(); }));
  settle();
  EXPECT_EQ(textOf("audio_file_viewer_error"), "Failed to load audio: HTTP 500");
}

TEST_F(AudioFileViewerTest, TheFrameShowsAudioFilesInTheAudioViewer) {
  FileViewer viewer(FileViewer::Options{.item = audioItem("a9", "Walkthrough.wav", "w.wav")});
  EXPECT_EQ(viewer.choice(), FileViewerChoice::audioFileViewer);
}

}  // namespace
}  // namespace tessarel::audio_file_viewer_test
