/*
 * Tests downloads from the fetch to the saved file, for zip archives and for single documents. The
 * archive tests hand the service fetches that stay open until the test answers them, which makes
 * the limit on parallel fetches and the counting of failures visible, and then read the zip back
 * with the unzip tool. The dialog tests drive a real GTK file chooser through the plugin host and
 * tell a save from a cancel. Log records are checked too, so recording has to start before the
 * download does.
 */
#include "shared/src/files/archive_download_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/channels/file_selector_client.h"
#include "plugins/file_selector/file_selector_plugin.h"
#include "shared/src/files/document_download_service.h"
#include "shared/src/files/private_temp_directory.h"
#include "tests/platform/channels/plugin_host.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/hostile_file_names.h"
#include "tests/support/sandbox.h"

namespace tessarel::test::archive_download_service_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Stored files whose fetches the test completes one by one, counting how many are in flight.
struct Fetches {
  struct Pending {
    // Says which item the fetch belongs to, so the answer can pick that file's contents or its
    // failure.
    std::size_t index;
    platform::Completer<Bytes> completer;
  };
  std::vector<Pending> pending;
  // Only ever grows, while inFlight falls with each answer. The answering loop waits on this one
  // to know that the next fetch has begun.
  std::size_t started = 0;
  std::size_t inFlight = 0;
  std::size_t maxInFlight = 0;
};

std::vector<ArchiveDownloadItem> itemsOf(const std::vector<std::string>& names, std::shared_ptr<Fetches> fetches) {
  std::vector<ArchiveDownloadItem> items;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The callback shares ownership of the Fetches, so a fetch started late still finds them. The
    // stored completer and the one whose future is returned are copies with one shared state, so
    // completing the stored one answers the service.
    items.push_back({names[i], {"k" + std::to_string(i), "application/pdf", [fetches, i] {
                                  platform::Completer<Bytes> completer;
                                  fetches->pending.push_back({i, completer});
                                  ++fetches->started;
                                  fetches->maxInFlight = std::max(fetches->maxInFlight, ++fetches->inFlight);
                                  return completer.future();
                                }}});
  }
  return items;
}

// The index makes each file's contents different, so swapped entries would show, and the long run
// of one letter gives deflate something to shrink.
std::string contentOf(std::size_t index) { return "contents of file " + std::to_string(index) + std::string(200, 'z'); }

// Completes the fetches oldest first, failing those in `failing`, and waits for the next ones to start.
void answerFetches(Fetches& fetches, const platform::Future<ArchiveBuild>& building, std::set<std::size_t> failing,
                   std::size_t total) {
  std::size_t answered = 0;
  while (!fetches.pending.empty()) {
    Fetches::Pending next = fetches.pending.front();
    fetches.pending.erase(fetches.pending.begin());
    // Lowered before the completer is answered: the answer lets the service start the next fetch,
    // and counting that one first would make the peak read 5 instead of 4.
    --fetches.inFlight;
    ++answered;
    if (failing.contains(next.index)) {
      next.completer.completeError(std::make_exception_ptr(std::runtime_error("HTTP 404")));
    } else {
      next.completer.complete(bytesOf(contentOf(next.index)));
    }
    // Each answer makes room for one more fetch until the files run out. With 10 files and a limit
    // of 4, 5 have started after the first answer, and all 10 after the sixth.
    const std::size_t expected = std::min(total, answered + ArchiveDownloadService::kParallelFetches);
    // A failed ASSERT leaves only this helper and not the calling test. The ready check lets the
    // wait end as well when the build is already over.
    ASSERT_TRUE(runLoopUntil([&] { return building.isReady() || fetches.started == expected; }));
  }
}

std::string run(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  // The pointers borrow from the arguments, which outlive the call. g_spawn_sync expects the list
  // to end in a null pointer, and the output it allocates is freed once it has been copied.
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  gchar* output = nullptr;
  gint status = 0;
  EXPECT_TRUE(g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &output, nullptr,
                           &status, nullptr));
  std::string text = output ? output : "";
  g_free(output);
  return text;
}

TEST(ArchiveDownloadService, EntryNamesAreMadeSafeAndUnique) {
  // Shared by all rows, so their order matters: the second "report.pdf" becomes "report (2).pdf"
  // only because the first one took the plain name.
  std::set<std::string> used;
  // ".." and empty parts drop out, a backslash separates folders as "/" does, and a run of bad
  // characters becomes a single "_". When nothing is left the name is "file". The number goes
  // before the extension, but ".env" has none, and the dot in "dir.v2" belongs to the folder, so
  // both get it at the end.
  const std::vector<std::pair<std::string, std::string>> cases = {{"report.pdf", "report.pdf"},
                                                                  {"report.pdf", "report (2).pdf"},
                                                                  {"report.pdf", "report (3).pdf"},
                                                                  {"a/../b:c.txt", "a/b_c.txt"},
                                                                  {"/./../", "file"},
                                                                  {"//", "file (2)"},
                                                                  {".env", ".env"},
                                                                  {".env", ".env (2)"},
                                                                  {"x\\\\y/ z?*.txt ", "x/y/z_.txt"},
                                                                  {"dir.v2/readme", "dir.v2/readme"},
                                                                  {"dir.v2/readme", "dir.v2/readme (2)"}};
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(ArchiveDownloadService::uniqueName(name, used), expected) << name;
}

TEST(ArchiveDownloadService, EveryHostileNameIsAnEntryOfSafePartsAndASafeArchiveName) {
  for (const HostileFileName& row : hostileFileNames()) {
    SCOPED_TRACE(row.label);
    // Fresh for each row, so no name gets a number because of an earlier row.
    std::set<std::string> used;
    const std::string entry = ArchiveDownloadService::uniqueName(row.name, used);
    // An entry keeps the folders it names, each one safe name.
    std::string flat = entry;
    std::size_t start = 0;
    // Checks the entry folder by folder. For "a/b" the first turn reads "a" and sets start to 2;
    // the second finds no slash, reads "b" and sets start to 4, past the size of 3, which ends the
    // loop. An empty part after a trailing slash would be checked too.
    for (std::size_t slash = entry.find('/'); start <= entry.size(); slash = entry.find('/', start)) {
      const std::size_t end = slash == std::string::npos ? entry.size() : slash;
      EXPECT_EQ(unsafeFileNameReason(entry.substr(start, end - start)), "") << entry;
      if (slash != std::string::npos) flat[slash] = '_';
      start = end + 1;
    }
    // With its slashes turned into "_", the entry must equal the name expected for a single file,
    // so one table serves both forms.
    EXPECT_EQ(flat, row.safe.empty() ? "file" : row.safe);

    const std::string archive = ArchiveDownloadService::zipFileName(row.name);
    EXPECT_EQ(unsafeFileNameReason(archive), "") << archive;
    ASSERT_TRUE(archive.ends_with(".zip")) << archive;
    // Only a prefix is asked for, as a long name may be shortened to make room for ".zip".
    EXPECT_TRUE((row.safe.empty() ? std::string("files") : row.safe).starts_with(archive.substr(0, archive.size() - 4)))
        << archive;
  }
}

TEST(ArchiveDownloadService, TheArchiveNameIsMadeSafeAndEndsInZip) {
  // An archive is one file, so here a slash becomes "_" instead of naming a folder. An extension
  // already there is kept in any case, and a blank name falls back to "files".
  const std::vector<std::pair<std::string, std::string>> cases = {{"Q3: photos/site", "Q3_ photos_site.zip"},
                                                                  {"Bundle.ZIP", "Bundle.ZIP"},
                                                                  {"  ", "files.zip"},
                                                                  {"a<>|b", "a_b.zip"}};
  for (const auto& [name, expected] : cases) EXPECT_EQ(ArchiveDownloadService::zipFileName(name), expected) << name;
}

TEST(ArchiveDownloadService, AtMostFourFetchesRunAndFailedOnesAreCounted) {
  startRecordingLogs();
  auto fetches = std::make_shared<Fetches>();
  std::vector<std::string> names;
  for (int i = 0; i < 10; ++i) names.push_back("photo" + std::to_string(i) + ".jpg");
  auto building = ArchiveDownloadService::buildZip(itemsOf(names, fetches));
  // The first four fetches begin inside buildZip itself, before the run loop has turned.
  EXPECT_EQ(fetches->started, 4u);
  answerFetches(*fetches, building, {1, 5, 9}, names.size());
  ArchiveBuild archive = runUntilComplete(building);
  EXPECT_EQ(fetches->maxInFlight, 4u);
  // Three of the ten fail, which leaves 7 files in the archive and 3 counted as failed; the
  // archive is still built.
  EXPECT_EQ(archive.result, (ArchiveDownloadResult{7, 3}));
  // A skipped file leaves one warning with its name and the reason, as the result itself carries
  // only counts.
  EXPECT_EQ(
      matchingLogRecords({.level = "warn", .startsWith = kBatchItemSkippedLog, .holds = {"photo5.jpg", "404"}}).size(),
      1u);
}

TEST(ArchiveDownloadService, TheArchiveHoldsDeflatedReadableEntriesInItemOrder) {
  auto fetches = std::make_shared<Fetches>();
  auto building = ArchiveDownloadService::buildZip(
      itemsOf({"report.pdf", "report.pdf", "a/../b:c.txt", "report.pdf", "Fotos/Über.jpg"}, fetches));
  answerFetches(*fetches, building, {}, 5);
  ArchiveBuild archive = runUntilComplete(building);
  EXPECT_EQ(archive.result, (ArchiveDownloadResult{5, 0}));

  const std::string path = (sandboxDir() / "archive.zip").string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(archive.bytes.data()), static_cast<std::streamsize>(archive.bytes.size()));
  std::istringstream listing(run({"unzip", "-Z", path}));
  std::vector<std::string> entries;
  for (std::string line; std::getline(listing, line);) {
    // Lines for files start with "-" as the type in their permissions; the heading and the totals
    // do not.
    if (!line.starts_with("-")) continue;
    EXPECT_TRUE(line.starts_with("-rw-r--r--")) << line;
    EXPECT_NE(line.find(" def"), std::string::npos) << line;  // defX, defN, ...: deflated at some level
  }
  std::istringstream names(run({"unzip", "-Z1", path}));
  for (std::string line; std::getline(names, line);) entries.push_back(line);
  // The numbering follows the item order: the item at index 3 is the third "report.pdf", which is
  // why its contents are compared with contentOf(3) below.
  EXPECT_EQ(entries, (std::vector<std::string>{"report.pdf", "report (2).pdf", "a/b_c.txt", "report (3).pdf",
                                               "Fotos/Über.jpg"}));
  EXPECT_EQ(run({"unzip", "-p", path, "report (3).pdf"}), contentOf(3));
}

TEST(ArchiveDownloadService, AnArchiveWithoutAnyReadableFileFailsAndNothingToDownloadFailsAtOnce) {
  auto fetches = std::make_shared<Fetches>();
  std::vector<std::string> names(10, "x.pdf");
  auto building = ArchiveDownloadService::buildZip(itemsOf(names, fetches));
  answerFetches(*fetches, building, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, names.size());
  try {
    (void)runUntilComplete(building);
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& error) {
    // An invalid_argument is a logic_error too and would also land in this handler, so the text is
    // what tells the two failures apart.
    EXPECT_STREQ(error.what(), "None of the 10 selected files could be downloaded");
  }
  // Called outside the try block: the failure must come through the future and not be thrown by
  // the call itself.
  auto nothing = ArchiveDownloadService::buildZip({});
  try {
    (void)runUntilComplete(nothing);
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Nothing to download");
  }
}

class DownloadDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startRecordingLogs();
    host_.registerPlugin(file_selector_plugin_register_with_registrar);
  }

  // Must stand before selector_, which takes its transport from the host while the members are
  // being initialised in this order.
  PluginHost host_;
  platform::FileSelectorClient selector_{host_.transport()};
};

TEST_F(DownloadDialogTest, AZipIsSavedWhereTheUserChoseAndACancelledDialogStillCompletes) {
  ArchiveDownloadService service(selector_);
  auto fetches = std::make_shared<Fetches>();
  const std::string target = (sandboxDir() / "site.zip").string();
  auto downloading = service.downloadAsZip("site", itemsOf({"a.pdf", "b.pdf"}, fetches));
  // Two files are below the limit, so both fetches are already pending, and completing them adds
  // nothing to the vector this loop walks.
  for (auto& pending : fetches->pending) pending.completer.complete(bytesOf("pdf"));
  GtkFileChooserDialog* dialog = PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Save site.zip");
  PluginHost::answer(dialog, target);
  // The last value tells whether the file was saved. After a cancel it is false while the count of
  // fetched files stays, and the future completes without an error.
  EXPECT_EQ(runUntilComplete(downloading), (ArchiveDownloadResult{2, 0, true}));
  EXPECT_TRUE(std::filesystem::exists(target));
  // Read from the disk, so the size in both log records is compared with what was really written.
  const std::string size = std::to_string(std::filesystem::file_size(target));
  EXPECT_EQ(matchingLogRecords({.level = "info", .startsWith = kFileSavedLog, .holds = {target, size}}).size(), 1u);
  EXPECT_EQ(
      matchingLogRecords({.level = "info", .startsWith = kArchiveZippedLog, .holds = {"2", "site.zip", size}}).size(),
      1u);

  auto cancelled = service.downloadAsZip("again", itemsOf({"a.pdf"}, fetches));
  // back() is needed because the two answered fetches of the first download are still in the list.
  fetches->pending.back().completer.complete(bytesOf("pdf"));
  dialog = PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  PluginHost::answer(dialog);
  EXPECT_EQ(runUntilComplete(cancelled), (ArchiveDownloadResult{1, 0, false}));
  EXPECT_EQ(matchingLogRecords({.level = "info", .startsWith = kFileSaveCancelledLog, .holds = {"again.zip"}}).size(),
            1u);
  // The archive went to the dialog as a private temporary file, gone once saved or cancelled.
  for (const auto& left : std::filesystem::directory_iterator(privateTempDirectory())) {
    EXPECT_FALSE(left.path().filename().string().starts_with("files-archive-")) << left.path();
  }
}

TEST_F(DownloadDialogTest, AStoredFileIsOfferedUnderTheLastSegmentOfItsKeyAndTellsASaveFromACancel) {
  DocumentDownloadService service(selector_);
  const std::string hash(64, 'a');
  // Differs from the suggested name, so the check of the contents also shows that the user's
  // choice of path is the one used.
  const std::string target = (sandboxDir() / "saved").string();
  auto downloading = service.downloadDocument(
      {"content/sha256/" + hash, "application/pdf", [] { return platform::Future<Bytes>::ready(bytesOf("%PDF")); }});
  GtkFileChooserDialog* dialog = PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  gchar* suggested = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog));
  EXPECT_STREQ(suggested, hash.c_str());
  g_free(suggested);
  PluginHost::answer(dialog, target);
  EXPECT_TRUE(runUntilComplete(downloading));
  // The "4" is the number of bytes in "%PDF".
  EXPECT_EQ(matchingLogRecords({.level = "info", .startsWith = kDocumentFetchedLog, .holds = {"4", hash}}).size(), 1u);
  std::stringstream saved;
  saved << std::ifstream(target).rdbuf();
  EXPECT_EQ(saved.str(), "%PDF");

  auto cancelled = service.downloadDocument(
      {"docs/plan.pdf", "application/pdf", [] { return platform::Future<Bytes>::ready(bytesOf("%PDF")); }});
  dialog = PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  PluginHost::answer(dialog);
  EXPECT_FALSE(runUntilComplete(cancelled));
}

TEST_F(DownloadDialogTest, EveryHostileNameIsOfferedAsOneSafeFileName) {
  for (const HostileFileName& row : hostileFileNames()) {
    SCOPED_TRACE(row.label);
    auto saving = triggerBrowserDownload(selector_, bytesOf("x"), row.name, "text/plain");
    GtkFileChooserDialog* dialog = PluginHost::openDialog();
    ASSERT_NE(dialog, nullptr);
    gchar* suggested = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog));
    // GTK may return no name at all, and a std::string must not be built from a null pointer.
    EXPECT_EQ(std::string(suggested ? suggested : ""), row.safe.empty() ? "file" : row.safe);
    g_free(suggested);
    // A line break in a file name must not carry over into the dialog's title.
    EXPECT_EQ(std::string(gtk_window_get_title(GTK_WINDOW(dialog))).find('\n'), std::string::npos);
    // Cancelled and awaited in each turn, so one row's dialog is done before the next row opens
    // its own.
    PluginHost::answer(dialog);
    EXPECT_FALSE(runUntilComplete(saving));
  }
}

TEST_F(DownloadDialogTest, AFailedFetchIsLoggedAndReachesTheCaller) {
  DocumentDownloadService service(selector_);
  auto downloading = service.downloadDocument(
      {"docs/plan.pdf", "application/pdf",
       [] { return platform::Future<Bytes>::failed(std::make_exception_ptr(std::runtime_error("offline"))); }});
  // No dialog is answered here: the failed fetch ends the download before there is anything to
  // save, and the caller gets the original type of error.
  EXPECT_THROW(runUntilComplete(downloading), std::runtime_error);
  EXPECT_EQ(
      matchingLogRecords({.level = "error", .startsWith = kDocumentDownloadFailedLog, .holds = {"offline"}}).size(),
      1u);
}

}  // namespace
}  // namespace tessarel::test::archive_download_service_test
