/*
 * Runs SpreadsheetLoader over CSV and XLSX input, failures, file switches and destruction during a
 * download, first with default options and then with the preview's options. Files carry their
 * bytes in memory or wait on a Completer that the test finishes itself. Loading is asynchronous: a
 * test calls setFile, runs the loop through settle until loading ends, and then reads rows, chip
 * and error. Callbacks write into a Reports that the test declares before the loader, so that it
 * outlives the references held there.
 */
#include "shared/src/widgets/files/spreadsheet_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/run_loop.h"
#include "tests/support/xlsx_fixture.h"

namespace tessarel::spreadsheet_loader_test {
namespace {

using test::XlsxFixture;
using Bytes = SpreadsheetLoader::Bytes;
using LoaderRows = SpreadsheetLoader::Rows;

// Copies the characters as they are, so escaped UTF-8 sequences reach the loader byte for byte.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A file whose stored object holds `bytes` in memory, so that loading never downloads.
std::shared_ptr<AssessmentFile> fileWith(const std::string& id, const std::string& key, Bytes bytes) {
  auto object = std::make_shared<S3Object>("s3-" + id, "bucket", key);
  object->bytes = std::make_shared<const Bytes>(std::move(bytes));
  return std::make_shared<AssessmentFile>(object, id, key);
}

// A file whose download waits for `completer`.
std::shared_ptr<AssessmentFile> pendingFile(const std::string& id, const std::string& key,
                                            platform::Completer<std::shared_ptr<const Bytes>>& completer) {
  auto object = std::make_shared<S3Object>("s3-" + id, "bucket", key);
  // No bytes are set, so the load stays open until the test completes or fails the completer.
  object->pendingLoad = completer.future();
  return std::make_shared<AssessmentFile>(object, id, key);
}

// Keeps each callback's arguments in call order, so a test can tell a repeated report from a
// single one.
struct Reports {
  std::vector<int> totals;
  std::vector<std::vector<std::string>> names;
  int changes = 0;
};

// The lambdas hold a reference to the Reports, which must therefore live longer than the loader
// given these callbacks.
SpreadsheetLoader::Callbacks recordingInto(Reports& reports) {
  return {[&reports](int total) { reports.totals.push_back(total); },
          [&reports](const std::vector<std::string>& names) { reports.names.push_back(names); },
          [&reports] { ++reports.changes; }};
}

// A fatal assertion here returns from this helper alone; the calling test goes on to its next
// line.
void settle(const SpreadsheetLoader& loader) {
  ASSERT_TRUE(test::runLoopUntil([&loader] { return !loader.loading(); })) << "the load did not end";
}

// The upper-case extension still selects CSV. The bytes C3 A9 are one accented letter in UTF-8 and
// must come back unchanged, not as two characters.
TEST(SpreadsheetLoaderTest, AUtf8CsvShowsItsAccentsAsOneSheetWithTheCsvChip) {
  Reports reports;
  SpreadsheetLoader loader(recordingInto(reports));
  loader.setFile(fileWith("f1", "uploads/Door hardware.CSV", bytesOf("Item,Qty\nCaf\xC3\xA9 latch,2\n")));
  // setFile returns before the load is done, even though the bytes are already in memory.
  EXPECT_TRUE(loader.loading());
  settle(loader);
  EXPECT_FALSE(loader.error());
  EXPECT_TRUE(loader.isCsv());
  EXPECT_EQ(loader.currentSheetData(0), (LoaderRows{{"Item", "Qty"}, {"Caf\xC3\xA9 latch", "2"}}));
  EXPECT_EQ(loader.chip(0), "CSV");
  EXPECT_EQ(reports.totals, std::vector<int>{1});
  EXPECT_EQ(reports.names, (std::vector<std::vector<std::string>>{{"Sheet 1"}}));
}

TEST(SpreadsheetLoaderTest, AnEmptyCsvHasTheChipAndNoRows) {
  Reports reports;
  SpreadsheetLoader loader(recordingInto(reports));
  platform::Completer<std::shared_ptr<const Bytes>> download;  // held empty bytes count as none held
  loader.setFile(pendingFile("f1", "a.csv", download));
  download.complete(std::make_shared<const Bytes>());
  settle(loader);
  EXPECT_FALSE(loader.error());
  EXPECT_EQ(loader.chip(0), "CSV");
  EXPECT_TRUE(loader.currentSheetData(0).empty());
}

// Index 5 is past the three sheets: the chip is numbered from one, "Sheet 6", while the rows fall
// back to the first sheet. "Floors" has no rows but still counts towards the total of 3.
TEST(SpreadsheetLoaderTest, SheetsAreChosenByIndexAndAnIndexPastThemShowsTheFirstWithItsNumberInTheChip) {
  Reports reports;
  SpreadsheetLoader loader(recordingInto(reports));
  const Bytes workbook = XlsxFixture::workbook({{"Doors", "<row><c r=\"A1\"><v>1</v></c></row>"},
                                                {"Windows", "<row><c r=\"A1\"><v>2</v></c></row>"},
                                                {"Floors", ""}})
                             .bytes();
  // The key has no extension, and the content is still read as a workbook.
  loader.setFile(fileWith("f1", "content/sha256/ab", workbook));
  settle(loader);
  EXPECT_FALSE(loader.isCsv());
  EXPECT_EQ(loader.chip(1), "Windows");
  EXPECT_EQ(loader.currentSheetData(1), (LoaderRows{{"2"}}));
  EXPECT_EQ(loader.chip(5), "Sheet 6");
  EXPECT_EQ(loader.currentSheetData(5), (LoaderRows{{"1"}}));
  EXPECT_TRUE(loader.currentSheetData(2).empty());
  EXPECT_EQ(reports.totals, std::vector<int>{3});
}

// The styles give id 14, a built-in date format, a custom definition. The cell's s="1" picks the
// second xf and so id 14, which makes serial 45292 a date: 2024-01-01. The result is in ISO form
// and does not follow the d/m/yyyy pattern.
TEST(SpreadsheetLoaderTest, AWorkbookWithCustomFormatsOnBuiltInIdsOpensThroughTheRepair) {
  // Needed for the log messages read back below, which show that the repair ran and the load then
  // succeeded.
  test::useTelemetryInThisTest();
  Reports reports;
  SpreadsheetLoader loader(recordingInto(reports));
  const std::string styles =
      "<styleSheet><numFmts><numFmt numFmtId=\"14\" formatCode=\"d/m/yyyy\"/></numFmts>"
      "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>";
  loader.setFile(
      fileWith("f1", "k",
               XlsxFixture::workbook({{"Dates", "<row><c r=\"A1\" s=\"1\"><v>45292</v></c></row>"}}, styles).bytes()));
  settle(loader);
  EXPECT_EQ(loader.currentSheetData(0), (LoaderRows{{"2024-01-01"}}));
  const std::vector<std::string> messages = test::bufferedLogMessages();
  // Matched by its start, because the decoder's own error text follows.
  EXPECT_NE(std::find_if(messages.begin(), messages.end(),
                         [](const std::string& m) { return m.starts_with("Attempting to fix XLSX decode error: "); }),
            messages.end());
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Spreadsheet loaded: 1 sheets"), messages.end());
}

// One loader goes through all the failures in turn, so each new load must also replace the error
// of the one before. The file ids differ because a repeated id can keep the earlier result.
TEST(SpreadsheetLoaderTest, FailuresShowTheirErrorAndRetryLoadsAgain) {
  test::useTelemetryInThisTest();
  Reports reports;
  SpreadsheetLoader loader(recordingInto(reports));
  // CSV text under a key with no extension is taken for a workbook, and fails because it is not a
  // ZIP archive.
  loader.setFile(fileWith("f1", "Door hardware", bytesOf("Item,Qty\n")));
  settle(loader);
  // Fatal, because the next line dereferences the optional error.
  ASSERT_TRUE(loader.error());
  EXPECT_TRUE(loader.error()->starts_with("Failed to load spreadsheet: Not a ZIP archive")) << *loader.error();
  // A failed load reports no sheet total.
  EXPECT_TRUE(reports.totals.empty());

  // A readable archive, but without the workbook part.
  loader.setFile(fileWith("f2", "broken.xlsx", XlsxFixture().part("xl/styles.xml", "<a/>").bytes()));
  settle(loader);
  EXPECT_EQ(loader.error(), "Failed to load spreadsheet: Invalid XLSX: missing workbook.xml");

  // The workbook part is there but lists no sheets, which is a different error from a missing
  // part.
  loader.setFile(fileWith("f3", "empty.xlsx", XlsxFixture().part("xl/workbook.xml", "<workbook/>").bytes()));
  settle(loader);
  EXPECT_EQ(loader.error(), "Failed to load spreadsheet: No readable sheets found in XLSX");

  // With no stored object there is nothing to wait for: the error is set by the time setFile
  // returns, so no settle is needed.
  auto unattached = std::make_shared<AssessmentFile>(nullptr, "f4", "x.xlsx");
  loader.setFile(unattached);
  EXPECT_FALSE(loader.loading());
  EXPECT_EQ(loader.error(), "No file attached");

  platform::Completer<std::shared_ptr<const Bytes>> download;
  auto file = pendingFile("f5", "a.csv", download);
  loader.setFile(file);
  download.completeError(std::make_exception_ptr(std::runtime_error("HTTP 500")));
  settle(loader);
  EXPECT_EQ(loader.error(), "Failed to load spreadsheet: HTTP 500");
  // Swaps the failed download for held bytes on the same object. The loader still refers to that
  // file, so reload, which takes no argument, picks up the new content and clears the error.
  file->file->pendingLoad = {};
  file->file->bytes = std::make_shared<const Bytes>(bytesOf("a,b"));
  loader.reload();
  settle(loader);
  EXPECT_FALSE(loader.error());
  EXPECT_EQ(loader.currentSheetData(0), (LoaderRows{{"a", "b"}}));
}

// The first download finishes after the second file is already showing. Its late result must
// neither replace the rows nor report a second total.
TEST(SpreadsheetLoaderTest, SwitchingFilesWhileTheFirstDownloadsShowsOnlyTheSecond) {
  Reports reports;
  SpreadsheetLoader loader(recordingInto(reports));
  platform::Completer<std::shared_ptr<const Bytes>> first;
  loader.setFile(pendingFile("a", "a.csv", first));
  loader.setFile(fileWith("b", "b.csv", bytesOf("from,b")));
  settle(loader);
  first.complete(std::make_shared<const Bytes>(bytesOf("from,a")));
  // The condition is never true, so the loop runs for the full 50 ms and gives a late result time
  // to arrive.
  test::runLoopUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(loader.currentSheetData(0), (LoaderRows{{"from", "b"}}));
  EXPECT_EQ(reports.totals, std::vector<int>{1});
}

// Files are compared by id, not by content: the second one holds "y", yet the loader starts
// nothing and keeps "x".
TEST(SpreadsheetLoaderTest, TheSameFileIdKeepsWhatWasLoaded) {
  Reports reports;
  SpreadsheetLoader loader(recordingInto(reports));
  loader.setFile(fileWith("a", "a.csv", bytesOf("x")));
  settle(loader);
  loader.setFile(fileWith("a", "a.csv", bytesOf("y")));
  EXPECT_FALSE(loader.loading());
  EXPECT_EQ(loader.currentSheetData(0), (LoaderRows{{"x"}}));
  EXPECT_EQ(reports.totals.size(), 1U);
}

TEST(SpreadsheetLoaderTest, ALoaderDestroyedMidDownloadReportsNothingAfterwards) {
  Reports reports;
  platform::Completer<std::shared_ptr<const Bytes>> download;
  {
    // The inner scope destroys the loader while its download is open; the completer and the
    // Reports live on outside it.
    SpreadsheetLoader loader(recordingInto(reports));
    loader.setFile(pendingFile("a", "a.csv", download));
  }
  // setFile may already have reported changes, so the count is taken here and compared after the
  // download ends.
  const int changes = reports.changes;
  download.complete(std::make_shared<const Bytes>(bytesOf("late")));
  test::runLoopUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(reports.changes, changes);
  EXPECT_TRUE(reports.totals.empty());
}

// The module's preview: CSV by the detected kind, its own texts, and the raw reader's failure after "Exception: ".
SpreadsheetLoader::Options previewOptions() {
  return {.missingFileText = "No spreadsheet file attached",
          .logPrefix = "Error loading spreadsheet preview: ",
          .csvByKind = true,
          .rawFailurePrefix = "Exception: "};
}

// Sets name, key and content type separately, so a test can make them disagree. The file id is
// always "f1", so files made here look the same to a single loader.
std::shared_ptr<AssessmentFile> typedFile(const std::string& name, const std::string& key, const std::string& type,
                                          Bytes bytes) {
  std::shared_ptr<AssessmentFile> file = fileWith("f1", key, std::move(bytes));
  file->name = name;
  file->file->contentType = type;
  return file;
}

// The key gives no hint of the format; the name ends in .csv and the type is text/plain. The blank
// line and the line holding just a semicolon yield no rows, so four lines become two.
TEST(SpreadsheetLoaderTest, ByKindAContentAddressedSemicolonCsvSplitsOnSemicolonsAndKeepsItsAccentWhole) {
  Reports reports;
  SpreadsheetLoader loader(recordingInto(reports), previewOptions());
  loader.setFile(
      typedFile("rates.csv", "content/sha256/4f2a", "text/plain", bytesOf("Item;Rate\n\nCaf\xC3\xA9;12\n;\n")));
  settle(loader);
  EXPECT_FALSE(loader.error());
  EXPECT_TRUE(loader.isCsv());
  EXPECT_EQ(loader.currentSheetData(0), (LoaderRows{{"Item", "Rate"}, {"Caf\xC3\xA9", "12"}}));
}

TEST(SpreadsheetLoaderTest, ByKindTheRawReadersFailuresReadAfterExceptionAndAMissingObjectHasItsOwnText) {
  struct Case {
    std::string label;
    Bytes bytes;
    std::string error;
  };
  // In the last case, "../up.xml" leads from xl/ to a part that exists and holds a valid sheet. It
  // is still not read, so the workbook counts as having no sheets.
  const std::vector<Case> cases = {
      {"no sheet left", XlsxFixture().part("xl/workbook.xml", "<workbook/>").bytes(),
       "Failed to load spreadsheet: Exception: No readable sheets found in XLSX"},
      {"no workbook part", XlsxFixture().part("xl/styles.xml", "<a/>").bytes(),
       "Failed to load spreadsheet: Exception: Invalid XLSX: missing workbook.xml"},
      {"a sheet that climbs out of its folder",
       XlsxFixture()
           .part("xl/workbook.xml", "<workbook><sheets><sheet name=\"Up\" r:id=\"r1\"/></sheets></workbook>")
           .part("xl/_rels/workbook.xml.rels",
                 "<Relationships><Relationship Id=\"r1\" Target=\"../up.xml\"/></Relationships>")
           .part("up.xml", "<worksheet><sheetData><row><c><v>1</v></c></row></sheetData></worksheet>")
           .bytes(),
       "Failed to load spreadsheet: Exception: No readable sheets found in XLSX"},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh loader: the files share one id, and a loader keeps what it has
    // loaded for an id it already holds.
    Reports reports;
    SpreadsheetLoader loader(recordingInto(reports), previewOptions());
    loader.setFile(typedFile("book.xlsx", "content/sha256/77", "application/octet-stream", c.bytes));
    settle(loader);
    EXPECT_EQ(loader.error(), c.error) << c.label;
  }
  Reports reports;
  SpreadsheetLoader loader(recordingInto(reports), previewOptions());
  auto file = std::make_shared<AssessmentFile>(nullptr, "f2", "book.xlsx");
  // As with the default options, the error is there as soon as setFile returns, but in the text
  // set by the options.
  loader.setFile(file);
  EXPECT_EQ(loader.error(), "No spreadsheet file attached");
}

// Row numbers are not kept as positions: rows 2 to 4 are absent from the sheet and leave no blank
// rows, so row 5 lands at index 1.
TEST(SpreadsheetLoaderTest, ByKindTheRawReaderPutsRowsOneAndFiveSideBySide) {
  Reports reports;
  SpreadsheetLoader loader(recordingInto(reports), previewOptions());
  // Without the styles' declared part the workbook reader refuses it; the raw reader reads it.
  const std::string rows = "<row r=\"1\"><c r=\"A1\"><v>a</v></c></row><row r=\"5\"><c r=\"A5\"><v>e</v></c></row>";
  XlsxFixture fixture = XlsxFixture::workbook({{"One", rows}});
  fixture.part("[Content_Types].xml", "<Types><broken");
  loader.setFile(typedFile("book.xlsx", "uploads/book.xlsx", "", fixture.bytes()));
  settle(loader);
  // The streamed message is evaluated only when the assertion fails, so the error is dereferenced
  // only when there is one.
  ASSERT_FALSE(loader.error()) << *loader.error();
  EXPECT_EQ(loader.currentSheetData(0), (LoaderRows{{"a"}, {"e"}}));
}

}  // namespace
}  // namespace tessarel::spreadsheet_loader_test
