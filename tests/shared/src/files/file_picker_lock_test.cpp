/*
 * Drives the file pickers through the file selector plugin and its GTK dialog, and checks the
 * files returned, the log records and whether the lock is free afterwards. A test starts a pick,
 * fetches the open dialog, answers it and only then waits for the result, since the pick stays
 * pending while the dialog is open. The last test covers LocalPlatformFile, which holds its bytes
 * in memory.
 */
#include "shared/src/files/file_picker_lock.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/channels/file_selector_client.h"
#include "plugins/file_selector/file_selector_plugin.h"
#include "shared/src/files/supported_file_picker.h"
#include "tests/platform/channels/plugin_host.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/sandbox.h"

namespace tessarel::test::file_picker_lock_test {
namespace {

std::string write(const std::string& name, const std::string& content = "x") {
  auto path = (sandboxDir() / name).string();
  std::ofstream(path) << content;
  return path;
}

class FilePickerLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startRecordingLogs();
    host_.registerPlugin(file_selector_plugin_register_with_registrar);
  }

  PluginHost host_;
  // Built from the transport of host_, so it must be declared after it: members are initialised in
  // the order of their declaration.
  platform::FileSelectorClient selector_{host_.transport()};
};

TEST_F(FilePickerLockTest, ASecondPickerWhileOneIsOpenGetsNothingAndTheFirstIsUnaffected) {
  const auto plan = write("plan.pdf");
  auto first = FilePickerLock::pickFiles(selector_);
  GtkFileChooserDialog* dialog = PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(FilePickerLock::isActive());

  auto second = FilePickerLock::pickFiles(selector_, {.type = PickerFileType::image});
  // Checked before the loop runs again and with the first dialog unanswered, so the second request
  // cannot have waited for the first.
  ASSERT_TRUE(second.isReady()) << "the second request must complete at once";
  EXPECT_TRUE(second.get().empty());
  auto ignored = logRecords(kPickerIgnoredLog);
  ASSERT_EQ(ignored.size(), 1u);
  EXPECT_EQ(ignored[0]["level"], "warn");
  EXPECT_EQ(ignored[0]["platform"], "linux");
  EXPECT_EQ(ignored[0]["type"], "image");
  // The request set only its type, so this is the default of allowMultiple.
  EXPECT_EQ(ignored[0]["allowMultiple"], "true");

  PluginHost::answer(dialog, plan);
  std::vector<PlatformFile> files = runUntilComplete(first);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].name(), "plan.pdf");
  EXPECT_EQ(files[0].path(), plan);
  EXPECT_EQ(runUntilComplete(files[0].length()), 1);
  // The lock must be free once the result has arrived, or the next pick would be ignored.
  EXPECT_FALSE(FilePickerLock::isActive());
  auto selected = logRecords(kPickerSelectedLog);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0]["fileCount"], "1");
  // The duration differs from run to run, so only its type is checked.
  EXPECT_TRUE(selected[0]["durationMs"].is_string());
  // One opening for two requests: the ignored one is turned away before it is logged as opening.
  EXPECT_EQ(logRecords(kPickerOpeningLog).size(), 1u);
}

TEST_F(FilePickerLockTest, ADialogClosedWithoutAChoiceGivesNothing) {
  auto picking = FilePickerLock::pickFile(selector_);
  GtkFileChooserDialog* dialog = PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  // An answer without a path closes the dialog with nothing chosen.
  PluginHost::answer(dialog);
  EXPECT_EQ(runUntilComplete(picking), std::nullopt);
  auto closed = logRecords(kPickerClosedLog);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_FALSE(closed[0].contains("fileCount"));
}

TEST_F(FilePickerLockTest, ThePlatformRefusingASecondDialogGivesNothingAndAWarning) {
  // A dialog opened outside the lock, as another part of the platform would.
  auto outside = selector_.openFile();
  GtkFileChooserDialog* dialog = PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  // The outside dialog did not take the lock, so this request gets past it and is refused by the
  // plugin. That refusal becomes an empty list and a log record of its own, not an exception.
  EXPECT_TRUE(runUntilComplete(FilePickerLock::pickFiles(selector_)).empty());
  EXPECT_EQ(logRecords(kPickerMultipleRequestLog).size(), 1u);
  EXPECT_FALSE(FilePickerLock::isActive());
  // The outside dialog still has to be answered, or its request would stay pending and the wait
  // below would not end.
  PluginHost::answer(dialog);
  (void)runUntilComplete(outside);
}

// Uses no fixture, because FilePickerLockTest registers the plugin and the call would then open a
// dialog; log recording is therefore started by hand.
TEST(FilePickerLock, OtherPlatformFailuresAreLoggedWithTheirCodeAndRethrown) {
  startRecordingLogs();
  PluginHost host;  // no plugin: every call answers "not implemented"
  platform::FileSelectorClient selector(host.transport());
  EXPECT_THROW(runUntilComplete(FilePickerLock::pickFile(selector)), platform::PluginChannelError);
  auto failures = logRecords(kPickerNativeFailureLog);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0]["level"], "error");
  EXPECT_EQ(failures[0]["code"], "not_implemented");
  // The lock is released on the way out of a failure too. Its state is reached through static
  // calls, so a lock left held would also affect later tests in the same process.
  EXPECT_FALSE(FilePickerLock::isActive());
}

TEST_F(FilePickerLockTest, TheSupportedPickerOffersTheSupportedTypesAndFiltersTheChoice) {
  // The extension in capitals shows that the filter accepts a supported type whatever its case.
  const auto report = write("report.PDF");
  auto picking = SupportedFilePicker::pickFiles(selector_, {.allowMultiple = false});
  GtkFileChooserDialog* dialog = PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(dialog));
  ASSERT_NE(filter, nullptr);
  EXPECT_FALSE(gtk_file_chooser_get_select_multiple(GTK_FILE_CHOOSER(dialog)));
  PluginHost::answer(dialog, report);
  UploadFileFilterResult<PlatformFile> result = runUntilComplete(picking);
  ASSERT_EQ(result.accepted.size(), 1u);
  EXPECT_EQ(result.accepted[0].name(), "report.PDF");
  EXPECT_TRUE(result.rejected.empty());
  EXPECT_EQ(logRecords(kPickerOpeningLog)[0]["type"], "custom");
}

TEST(LocalPlatformFile, ADroppedFileCarriesItsBytesAndNoPath) {
  // The content is given as empty because write puts in one byte by default.
  const auto empty = write("empty.bin", "");
  LocalPlatformFile file = runUntilComplete(LocalPlatformFile::fromPath(empty));
  EXPECT_EQ(file.name(), "empty.bin");
  EXPECT_EQ(file.path(), std::nullopt);
  EXPECT_EQ(runUntilComplete(file.length()), 0);
  // No bytes give no base64 text, so the URI ends at the comma.
  EXPECT_EQ(file.uri(), "data:application/octet-stream;base64,");

  LocalPlatformFile hello("hello.txt", {'h', 'i'});
  // Two bytes are 16 bits, which take three base64 characters and one "=" to fill the group of
  // four.
  EXPECT_EQ(hello.uri(), "data:application/octet-stream;base64,aGk=");
  // Read through the base type, as the code that receives picked files does.
  const PlatformFile& picked = hello;
  EXPECT_EQ(runUntilComplete(picked.readAsBytes()), (PlatformFile::Bytes{'h', 'i'}));
}

}  // namespace
}  // namespace tessarel::test::file_picker_lock_test
