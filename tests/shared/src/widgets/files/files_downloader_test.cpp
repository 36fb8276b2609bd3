/*
 * Runs downloads of a planned selection against a real file chooser dialog and checks the saved
 * files and the notices sent. A download is started first, which opens the dialog; the test then
 * answers it and runs the loop until the future completes. Several items become one zip, a single
 * item is saved as it is, and an empty plan ends in an error notice. The fixture's members depend
 * on one another, so their order of declaration matters.
 */
#include "shared/src/widgets/files/files_downloader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/channels/file_selector_client.h"
#include "plugins/file_selector/file_selector_plugin.h"
#include "shared/src/files/zip_archive.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "tests/platform/channels/plugin_host.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel::test {
namespace {

// A stored file whose bytes are held already, so that no storage is asked.
std::shared_ptr<AssessmentFile> heldFile(const std::string& id, const std::string& name) {
  auto object = std::make_shared<S3Object>(std::nullopt, "bucket", "user/u1/" + id);
  const std::string text = "contents of " + id;
  object->bytes = std::make_shared<const S3Object::Bytes>(text.begin(), text.end());
  return std::make_shared<AssessmentFile>(object, id, name);
}

// Reads the saved archive back from disk and keeps the order of its entries, so a test can check
// both names and sequence.
std::vector<std::string> zippedNames(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> names;
  for (const ZipArchiveEntry& entry : ZipArchive::read(bytes)) names.push_back(entry.name);
  return names;
}

class FilesDownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override { host_.registerPlugin(file_selector_plugin_register_with_registrar); }

  // One file and a folder holding that same stored file and two more, as the browser plans them.
  FilesDownloadPlan fileAndFolder() const {
    // The same object goes into the folder and into the section, so the selection reaches it
    // twice: one entry plus three folder files make four, but only three are distinct.
    const auto shared = heldFile("s", "shared.pdf");
    const FilesData data{.folders = {{.name = "Invoices",
                                      .fileCount = 3,
                                      .files = {shared, heldFile("i1", "april.pdf"), heldFile("i2", "march.pdf")}}},
                         .sections = {{.entries = {FilesEntry{.item = shared}}}}};
    FilesBrowserState state;
    // Entries are toggled by id and folders by name; "s" is the id given to the shared file above.
    state.toggleEntry("s");
    state.toggleFolder("Invoices");
    return state.downloadPlan(data);
  }

  // Members are built in this order and destroyed in reverse: the selector needs the host's
  // transport, and the downloader needs the selector, the scope's token and the notice list.
  PluginHost host_;
  platform::FileSelectorClient selector_{host_.transport()};
  platform::CancellationScope scope_;
  std::vector<ScreenNotice> notices_;
  FilesDownloader downloader_{selector_, scope_.token(), [this](const ScreenNotice& n) { notices_.push_back(n); }};
};

TEST_F(FilesDownloaderTest, AFileAndAFolderHoldingItZipThreeFilesUnderTheirFolder) {
  int changes = 0;
  downloader_.setOnDownloadingChanged([&] { ++changes; });
  auto downloading = downloader_.downloadSelection(fileAndFolder());
  // The flag is up before the loop has run, so a second request made right away already sees it.
  EXPECT_TRUE(downloader_.isDownloading());
  auto second = downloader_.downloadSelection(fileAndFolder());
  // The refused call completes at once and leaves no trace: the change count and the notices below
  // are those of a single download.
  EXPECT_TRUE(second.isReady()) << "a second archive waits for none";
  GtkFileChooserDialog* dialog = PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Save files.zip");
  const std::string target = (sandboxDir() / "files.zip").string();
  PluginHost::answer(dialog, target);
  runUntilComplete(downloading);
  EXPECT_FALSE(downloader_.isDownloading());
  // One change when the archive starts and one when it ends.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(notices_,
            (std::vector<ScreenNotice>{{UserNotificationSeverity::info, "Preparing 3 files for download\u2026"},
                                       {UserNotificationSeverity::info, "Downloaded 3 files as a zip."}}));
  // The shared file was also selected on its own, so it sits at the top level and isn't repeated
  // under "Invoices/".
  EXPECT_EQ(zippedNames(target), (std::vector<std::string>{"shared.pdf", "Invoices/april.pdf", "Invoices/march.pdf"}));
}

TEST_F(FilesDownloaderTest, ACancelledSaveDialogAnnouncesNothing) {
  auto downloading = downloader_.downloadSelection(fileAndFolder());
  GtkFileChooserDialog* dialog = PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  // Answering without a path stands for cancelling the dialog; the download must still complete
  // and drop its flag.
  PluginHost::answer(dialog);
  runUntilComplete(downloading);
  EXPECT_FALSE(downloader_.isDownloading());
  EXPECT_EQ(notices_,
            (std::vector<ScreenNotice>{{UserNotificationSeverity::info, "Preparing 3 files for download\u2026"}}));
}

TEST_F(FilesDownloaderTest, OneItemDownloadsAloneAndNoItemIsAnError) {
  FilesDownloadPlan one = fileAndFolder();
  // Cuts the plan from three items to one, which takes the path without an archive.
  one.items.resize(1);
  auto downloading = downloader_.downloadSelection(one);
  // The flag covers archives only, so a single file leaves it down even while its dialog is open.
  EXPECT_FALSE(downloader_.isDownloading());
  GtkFileChooserDialog* dialog = PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  const std::string target = (sandboxDir() / "s").string();
  PluginHost::answer(dialog, target);
  runUntilComplete(downloading);
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_EQ(notices_, (std::vector<ScreenNotice>{{UserNotificationSeverity::info, "Preparing download\u2026"}}));

  // Cleared so that the comparison below sees only what the empty plan reports.
  notices_.clear();
  runUntilComplete(downloader_.downloadSelection({}));
  EXPECT_EQ(
      notices_,
      (std::vector<ScreenNotice>{{UserNotificationSeverity::error, "Nothing in the selection can be downloaded."}}));
}

TEST_F(FilesDownloaderTest, ADownloadEndingAfterTheBrowserWentTellsNothing) {
  auto downloading = downloader_.downloadSelection(fileAndFolder());
  GtkFileChooserDialog* dialog = PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  // Cancelled while the dialog is still open, so the answer arrives after the scope has ended.
  scope_.cancel();
  PluginHost::answer(dialog, (sandboxDir() / "late.zip").string());
  ASSERT_TRUE(runLoopUntil([&] { return downloading.isReady(); }));
  // The one notice is the "Preparing" message sent before the cancellation; a second would mean
  // the ending was still announced.
  EXPECT_EQ(notices_.size(), 1u);
}

}  // namespace
}  // namespace tessarel::test
