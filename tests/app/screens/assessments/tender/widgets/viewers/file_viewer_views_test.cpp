/*
 * Tests the shared toolbar, the unsupported-file view, the FileViewer frame that picks a viewer by
 * file kind, and the spreadsheet and Word viewers. Files are built in memory, shown in the
 * fixture's window, and checked through named widgets, visible texts and callback counts. Loading
 * is asynchronous, so a test runs the main loop until the loader or viewer reports that it has
 * finished before it reads the result. Tests of interrupted loads hold a Completer and finish the
 * download after the viewer has been switched to another file or destroyed.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/screens/assessments/tender/widgets/viewers/docx_file_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/file_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/file_viewer_toolbar.h"
#include "app/screens/assessments/tender/widgets/viewers/spreadsheet_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/unsupported_file_viewer.h"
#include "shared/src/files/file_bound_error.h"
#include "shared/src/files/zip_archive.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/widgets/files/docx_document_view.h"
#include "tests/app/screens/assessments/tender/widgets/viewers/viewer_window_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/hostile_files.h"
#include "tests/support/xlsx_fixture.h"

namespace tessarel::file_viewer_views_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Builds a file whose bytes are already present, so no download is involved. The id identifies the
// AssessmentFile and, prefixed with "s3-", its object. The name and the storage key are separate,
// which lets a test give them different extensions or none.
std::shared_ptr<AssessmentFile> fileWith(const std::string& id, const std::string& name, const std::string& key,
                                         Bytes bytes) {
  auto object = std::make_shared<S3Object>("s3-" + id, "bucket", key);
  object->bytes = std::make_shared<const Bytes>(std::move(bytes));
  return std::make_shared<AssessmentFile>(object, id, name);
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class FileViewerViewsTest : public test::ViewerWindowTest {};

TEST_F(FileViewerViewsTest, TheToolbarShowsTitleOrFallbackAndTheBadgeUpperCased) {
  FileViewerToolbar named({"f-1", "Plan.ifc", "File", SupportedFileType::bim, "ifc"});
  show(named, 800, 60);
  EXPECT_EQ(textOf("file_viewer_toolbar_title"), "Plan.ifc");
  EXPECT_EQ(textOf("file_viewer_toolbar_badge"), "IFC");
  // Without a title the toolbar falls back to its third value, "Spreadsheet". Without an extension
  // it hides the badge, even though the file type is known.
  FileViewerToolbar unnamed({"f-1", std::nullopt, "Spreadsheet", SupportedFileType::xlsx, std::nullopt});
  show(unnamed, 800, 60);
  EXPECT_EQ(textOf("file_viewer_toolbar_title"), "Spreadsheet");
  EXPECT_FALSE(shown("file_viewer_toolbar_badge"));
}

TEST_F(FileViewerViewsTest, TappingTheIconCopiesTheIdWithAToastAndAnEmptyIdDoesNothing) {
  FileViewerToolbar toolbar({"f-42", "Plan", "File", SupportedFileType::pdf, std::nullopt});
  show(toolbar, 800, 60);
  // The clipboard is seeded with another text, so that finding "f-42" afterwards proves the click
  // wrote it and it was not left over.
  Gtk::Clipboard::get()->set_text("before");
  test::clickAt(*find("file_viewer_toolbar_icon"), 4, 4);
  ASSERT_TRUE(test::runLoopUntil([&] { return !toastText().empty(); }));
  EXPECT_EQ(toastText(), "Copied file UID: f-42");
  EXPECT_EQ(std::string(Gtk::Clipboard::get()->wait_for_text()), "f-42");

  FileViewerToolbar empty({"", "Plan", "File", SupportedFileType::pdf, std::nullopt});
  show(empty, 800, 60);
  // Nothing is expected to happen here, so there is no toast to wait for. The seeded "kept"
  // surviving the click is the evidence.
  Gtk::Clipboard::get()->set_text("kept");
  test::clickAt(*find("file_viewer_toolbar_icon"), 4, 4);
  settle();
  EXPECT_EQ(std::string(Gtk::Clipboard::get()->wait_for_text()), "kept");
}

TEST_F(FileViewerViewsTest, ABimModelIsNotPreviewableAndOffersTheDownloadWhenGivenOne) {
  FileViewerItem item;
  item.id = "f-7";
  item.name = "Tower.ifc";
  int downloads = 0;
  UnsupportedFileViewer view(item, [&downloads] { ++downloads; });
  show(view);
  const std::vector<std::string> texts = textsIn(view);
  EXPECT_TRUE(contains(texts, "Preview not available for this file type"));
  EXPECT_TRUE(contains(texts, "Download the file to view it in an external application"));
  EXPECT_TRUE(contains(texts, "Tower.ifc"));
  EXPECT_EQ(textOf("unsupported_file_viewer_extension"), "ifc");
  EXPECT_EQ(textOf("file_viewer_toolbar_badge"), "IFC");
  ASSERT_TRUE(shown("unsupported_file_viewer_download"));
  EXPECT_TRUE(contains(textsIn(*find("unsupported_file_viewer_download")), "Download File"));
  // The click is emitted directly on the button, so the callback has run by the next line.
  dynamic_cast<Gtk::Button*>(find("unsupported_file_viewer_download"))->clicked();
  EXPECT_EQ(downloads, 1);
  (void)test::saveScreenshot(window_, "unsupported_file_viewer_1280.png");
}

TEST_F(FileViewerViewsTest, AFileWithoutNameOrDotShowsFileAndNoDownloadWithoutACallback) {
  FileViewerItem item;
  item.id = "f-8";
  // With no callback the download button is not created at all, which is why find returns null
  // below. With neither a name nor an object to take an extension from, the label falls back to
  // "file" and the badge to "FILE".
  UnsupportedFileViewer view(item, nullptr);
  show(view);
  EXPECT_TRUE(contains(textsIn(view), "Unknown file"));
  EXPECT_EQ(textOf("unsupported_file_viewer_extension"), "file");
  EXPECT_EQ(textOf("file_viewer_toolbar_badge"), "FILE");
  EXPECT_EQ(find("unsupported_file_viewer_download"), nullptr);
}

TEST_F(FileViewerViewsTest, TheFrameDispatchesByKindAndKeepsTheKindForTheSameId) {
  // The item is named x.pdf, but inline HTML decides the kind before the name is looked at.
  FileViewerItem inlineHtml = FileViewerItem::inlineHtml("<p>x</p>", "h-1", "x.pdf");
  FileViewer viewer(FileViewer::Options{.item = inlineHtml});
  EXPECT_EQ(viewer.fileType(), SupportedFileType::html);
  EXPECT_EQ(viewer.choice(), FileViewerChoice::htmlFileViewer);

  FileViewer word(
      FileViewer::assessmentFile("a-1", 0, fileWith("d-1", "Spec.doc", "k", {}), nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(word.choice(), FileViewerChoice::docxFileViewer);
  // The id stays d-1 while the name and key change to .csv. The type is kept for as long as the id
  // is the same, so it remains doc. A test of a changed type would need a new id.
  FileViewer::Options same = FileViewer::assessmentFile("a-1", 0, fileWith("d-1", "Spec.csv", "k.csv", {}), nullptr,
                                                        nullptr, nullptr, nullptr);
  word.update(same);
  EXPECT_EQ(word.fileType(), SupportedFileType::doc);
}

TEST_F(FileViewerViewsTest, APdfOpensTheDocumentViewerAndMovesItsPageInPlace) {
  FileViewer viewer(FileViewer::assessmentFile("a-1", 0, fileWith("p-1", "Plan.pdf", "p-1.pdf", bytesOf("x")), nullptr,
                                               nullptr, nullptr, nullptr));
  show(viewer);
  EXPECT_EQ(viewer.choice(), FileViewerChoice::documentViewer);
  EXPECT_NE(find("document_viewer_header"), nullptr);
  Gtk::Widget* header = find("document_viewer_header");
  // Only the index changes, from 0 to 2. Getting the same header pointer back shows that the
  // viewer was updated and not rebuilt, which would have made a new widget.
  viewer.update(FileViewer::assessmentFile("a-1", 2, fileWith("p-1", "Plan.pdf", "p-1.pdf", bytesOf("x")), nullptr,
                                           nullptr, nullptr, nullptr));
  EXPECT_EQ(find("document_viewer_header"), header);
}

struct RequirementCase {
  const char* name;
};

// GoogleTest finds this by argument-dependent lookup and prints the file name in failure messages,
// where it would otherwise dump the struct's raw bytes. It has to stay in the same namespace as
// RequirementCase.
void PrintTo(const RequirementCase& given, std::ostream* out) { *out << given.name; }

class FileViewerRequirementTest : public FileViewerViewsTest, public testing::WithParamInterface<RequirementCase> {};

// A plain item built from Options carries no AssessmentFile, which the spreadsheet and PDF viewers
// need. The frame shows a message in their place.
TEST_P(FileViewerRequirementTest, AViewerThatNeedsASourceFileShowsTheRequirementInItsPlace) {
  FileViewerItem item;
  item.id = "x-1";
  item.name = GetParam().name;
  FileViewer viewer(FileViewer::Options{.item = item});
  show(viewer);
  EXPECT_TRUE(contains(textsIn(viewer), "This viewer requires an AssessmentFile source.")) << GetParam().name;
}

// Test names come from the position in the list: index 0 is "Spreadsheet" and any other is "Pdf".
// GoogleTest requires unique names within a suite, so a third value needs a branch of its own
// here.
INSTANTIATE_TEST_SUITE_P(Kinds, FileViewerRequirementTest,
                         testing::Values(RequirementCase{"Rates.xlsx"}, RequirementCase{"Plan.pdf"}),
                         [](const auto& info) { return std::string(info.index == 0 ? "Spreadsheet" : "Pdf"); });

class SpreadsheetViewerTest : public test::ViewerWindowTest {
 protected:
  // Waits on the loader's flag, then lets the window settle so that the widgets reflect the
  // result. ASSERT_TRUE leaves only this helper, so after a timeout the calling test records a
  // failure and carries on.
  void waitLoaded(SpreadsheetViewer& viewer) {
    ASSERT_TRUE(test::runLoopUntil([&] { return !viewer.loader().loading(); }));
    settle();
  }
};

TEST_F(SpreadsheetViewerTest, AUtf8CsvShowsItsAccentsUnderTheCsvChipWithBothScrollbarsAlwaysShown) {
  SpreadsheetViewer viewer(fileWith("c-1", "Door hardware.csv", "uploads/door-hardware.csv",
                                    bytesOf("Item,Finish,Qty\nLever handle,Caf\xC3\xA9 brass,12\nHinge,Satin,36\n")),
                           0, nullptr, nullptr);
  show(viewer, 800, 600);
  waitLoaded(viewer);
  EXPECT_EQ(textOf("file_viewer_toolbar_badge"), "CSV");
  EXPECT_TRUE(shown("spreadsheet_grid"));
  // Row 0 is the header line, so [1][1] is the Finish cell of the first data row. The two bytes C3
  // A9 must come back unchanged as one accented letter.
  EXPECT_EQ(viewer.loader().currentSheetData(0)[1][1], "Caf\xC3\xA9 brass");
  auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(find("spreadsheet_viewer_scroller"));
  ASSERT_NE(scroller, nullptr);
  Gtk::PolicyType horizontal;
  Gtk::PolicyType vertical;
  scroller->get_policy(horizontal, vertical);
  EXPECT_EQ(horizontal, Gtk::POLICY_ALWAYS);
  EXPECT_EQ(vertical, Gtk::POLICY_ALWAYS);
  (void)test::saveScreenshot(window_, "spreadsheet_viewer_csv_800.png");
}

TEST_F(SpreadsheetViewerTest, AnEmptySheetSaysSoAndAnIndexPastTheSheetsShowsItsNumber) {
  // A file of two newlines has lines but no cell content, and it must count as empty and not show
  // a grid of blank rows.
  SpreadsheetViewer empty(fileWith("c-2", "Empty.csv", "e.csv", bytesOf("\n\n")), 0, nullptr, nullptr);
  show(empty, 800, 600);
  waitLoaded(empty);
  EXPECT_EQ(textOf("file_viewer_toolbar_badge"), "CSV");
  EXPECT_TRUE(shown("spreadsheet_viewer_empty"));
  EXPECT_TRUE(contains(textsIn(empty), "This sheet is empty"));

  std::vector<int> totals;
  std::vector<std::vector<std::string>> names;
  const Bytes workbook =
      test::XlsxFixture::workbook({{"Doors", "<row><c r=\"A1\" t=\"inlineStr\"><is><t>Door</t></is></c></row>"},
                                   {"Windows", ""},
                                   {"Floors", ""}})
          .bytes();
  // Index 5 lies past the three sheets, so there is no sheet name for the badge, and it shows the
  // index counted from one: 5 + 1 gives "SHEET 6". The storage key has no extension, so the .xlsx
  // in the name is the only one available.
  SpreadsheetViewer sheets(
      fileWith("x-1", "Finishes schedule.xlsx", "content/sha256/ab", workbook), 5,
      [&totals](int total) { totals.push_back(total); },
      [&names](const std::vector<std::string>& n) { names.push_back(n); });
  show(sheets, 1280, 800);
  waitLoaded(sheets);
  EXPECT_EQ(textOf("file_viewer_toolbar_badge"), "SHEET 6");
  EXPECT_TRUE(shown("spreadsheet_grid"));
  EXPECT_EQ(totals, std::vector<int>{3});
  EXPECT_EQ(names, (std::vector<std::vector<std::string>>{{"Doors", "Windows", "Floors"}}));
  // The same file is passed back with index 1, a valid sheet without rows. The badge now takes the
  // sheet's name in upper case. The total is not reported a second time, because only the selected
  // sheet has changed.
  sheets.update(sheets.loader().file(), 1);
  settle();
  EXPECT_EQ(textOf("file_viewer_toolbar_badge"), "WINDOWS");
  EXPECT_TRUE(shown("spreadsheet_viewer_empty"));
  EXPECT_EQ(totals.size(), 1U);
}

TEST_F(SpreadsheetViewerTest, AFailedLoadShowsTheErrorAndRetry) {
  SpreadsheetViewer viewer(fileWith("x-2", "Notes.xlsx", "notes", bytesOf("not a workbook")), 0, nullptr, nullptr);
  show(viewer, 800, 600);
  waitLoaded(viewer);
  EXPECT_TRUE(shown("spreadsheet_viewer_retry"));
  EXPECT_TRUE(textOf("spreadsheet_viewer_error_text").starts_with("Failed to load spreadsheet: Not a ZIP archive"));
  // The bytes are the same as before, so the retry fails again. The button must still be there
  // afterwards, so that the user can try once more.
  dynamic_cast<Gtk::Button*>(find("spreadsheet_viewer_retry"))->clicked();
  waitLoaded(viewer);
  EXPECT_TRUE(shown("spreadsheet_viewer_retry"));
}

TEST_F(SpreadsheetViewerTest, AWorkbookPastAPartsBoundShowsTheFailureWithoutTryingTheOtherReaders) {
  // Ten million empty style elements: a few kilobytes of archive, forty megabytes of text.
  SpreadsheetViewer viewer(
      fileWith("x-3", "Styles.xlsx", "styles.xlsx", test::workbookWithEmptyStyleElements(10'000'000)), 0, nullptr,
      nullptr);
  show(viewer, 800, 600);
  waitLoaded(viewer);
  // The limit is 32 MiB, 32 * 1024 * 1024 = 33554432 bytes, which the roughly forty megabytes of
  // styles exceed. The message must be this one alone; falling through to another reader would
  // replace it with that reader's error.
  EXPECT_EQ(textOf("spreadsheet_viewer_error_text"),
            "Failed to load spreadsheet: Archive entry \"xl/styles.xml\" inflates past 33554432 bytes");
  // At the same four bytes or so per element, four million come to about sixteen megabytes, below
  // the inflation limit. Decoding must still end in a FileBoundError, so this covers a bound other
  // than the inflated size.
  EXPECT_THROW((void)SpreadsheetLoader::decode(
                   std::make_shared<const Bytes>(test::workbookWithEmptyStyleElements(4'000'000)), false),
               FileBoundError);
}

TEST_F(SpreadsheetViewerTest, ALargeSheetPaintsOnlyTheCellsInView) {
  std::string csv;
  for (int r = 0; r < 2000; ++r) {
    // Cells are numbered in reading order, r * 30 + c, so row 1 starts at 30 and the last cell
    // holds 59999.
    for (int c = 0; c < 30; ++c) csv += (c ? "," : "") + std::to_string(r * 30 + c);
    csv += "\n";
  }
  SpreadsheetViewer viewer(fileWith("c-3", "Big.csv", "big.csv", bytesOf(csv)), 0, nullptr, nullptr);
  show(viewer, 1280, 800);
  waitLoaded(viewer);
  // The cell count is taken while painting, so a frame has to be drawn before it is read.
  ASSERT_TRUE(test::waitForPaintedFrame(viewer.grid()));
  EXPECT_GT(viewer.grid().lastPaintedCells(), 0U);
  // The sheet has 60000 cells and the limit is a tenth of them, 6000. That leaves room for
  // differences in cell size and still fails if the whole sheet is painted.
  EXPECT_LT(viewer.grid().lastPaintedCells(), 2000U * 30U / 10U);
  (void)test::saveScreenshot(window_, "spreadsheet_viewer_1280.png");
}

TEST_F(SpreadsheetViewerTest, AViewerDestroyedMidDownloadReportsNothingAfterwards) {
  platform::Completer<std::shared_ptr<const Bytes>> download;
  auto object = std::make_shared<S3Object>("s3-p", "bucket", "p.csv");
  object->pendingLoad = download.future();
  auto file = std::make_shared<AssessmentFile>(object, "p", "p.csv");
  int reports = 0;
  {
    // The viewer is created on the heap so that the test can choose the moment of destruction. It
    // is taken out of the overlay first, and the download completes only after the delete.
    auto* viewer = new SpreadsheetViewer(
        file, 0, [&reports](int) { ++reports; }, nullptr);
    show(*viewer, 800, 600);
    overlay_.remove();
    delete viewer;
  }
  // The bytes are a valid CSV, so a callback that outlived the viewer would have a real sheet
  // total to report and would raise the count.
  download.complete(std::make_shared<const Bytes>(bytesOf("a,b")));
  test::runLoopUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(reports, 0);
}

class DocxFileViewerTest : public test::ViewerWindowTest {};

// Builds a minimal Word file: an archive with word/document.xml as its single entry and the given
// body markup inside. The w prefix has to be declared on the root element, or the XML would not be
// well-formed in its use of namespaces.
Bytes docxBytes(const std::string& body) {
  const std::string xml = "<w:document xmlns:w=\"w\"><w:body>" + body + "</w:body></w:document>";
  return ZipArchive::encode({{"word/document.xml", false, {xml.begin(), xml.end()}}}, 0);
}

TEST_F(DocxFileViewerTest, ALegacyDocGoesToTheWordViewerWithTheDocxBadgeAndCannotBeRendered) {
  FileViewer viewer(FileViewer::assessmentFile(
      "a-1", 0, fileWith("d-1", "Old spec.doc", "old.doc", Bytes{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}),
      nullptr, nullptr, nullptr, nullptr));
  show(viewer);
  EXPECT_EQ(textOf("file_viewer_toolbar_badge"), "DOCX");
  EXPECT_EQ(textOf("file_viewer_toolbar_title"), "Old spec.doc");
  // The toolbar can be checked at once, but the rendering error arrives later from the document
  // view, so the test has to wait for it.
  ASSERT_TRUE(test::runLoopUntil([&] { return shown("docx_document_view_error"); }));
  EXPECT_EQ(textOf("docx_document_view_error"), "This document could not be rendered.");
}

TEST_F(DocxFileViewerTest, SwitchingFilesWhileTheFirstDownloadsShowsOnlyTheSecond) {
  platform::Completer<std::shared_ptr<const Bytes>> first;
  auto object = std::make_shared<S3Object>("s3-a", "bucket", "a.docx");
  object->pendingLoad = first.future();
  auto a = std::make_shared<AssessmentFile>(object, "a", "A.docx");
  DocxFileViewer viewer(a);
  show(viewer);
  EXPECT_TRUE(viewer.loading());
  // File b has its bytes at hand while a is still downloading. The test waits for b's page before
  // completing a, so a's result arrives last and must be dropped, although it is a valid document.
  viewer.update(fileWith("b", "B.docx", "b.docx", docxBytes("<w:p><w:r><w:t>from b</w:t></w:r></w:p>")));
  ASSERT_TRUE(test::runLoopUntil([&] { return shown("docx_document_view_page_1"); }));
  first.complete(std::make_shared<const Bytes>(docxBytes("<w:p><w:r><w:t>from a</w:t></w:r></w:p>")));
  test::runLoopUntil([] { return false; }, std::chrono::milliseconds(100));
  auto* document = dynamic_cast<DocxDocumentView*>(find("docx_document_view"));
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(document->pageCount(), 1U);
  ASSERT_FALSE(document->pages()->pages()[0].texts.empty());
  // The page text is drawn from Pango layouts and is not held in labels, so it is read from the
  // first text of the first page. Finding "from b" proves that the late result did not replace it.
  EXPECT_EQ(std::string(pango_layout_get_text(document->pages()->pages()[0].texts[0].layout)), "from b");
  EXPECT_EQ(textOf("file_viewer_toolbar_title"), "B.docx");
  settle();
  (void)test::saveScreenshot(window_, "docx_file_viewer_1280.png");
}

TEST_F(DocxFileViewerTest, ADownloadFailureShowsTheErrorWithRetryAndAFileWithoutObjectSaysSo) {
  platform::Completer<std::shared_ptr<const Bytes>> download;
  auto object = std::make_shared<S3Object>("s3-a", "bucket", "a.docx");
  object->pendingLoad = download.future();
  DocxFileViewer viewer(std::make_shared<AssessmentFile>(object, "a", "A.docx"));
  show(viewer);
  EXPECT_TRUE(shown("docx_file_viewer_loading"));
  EXPECT_EQ(textOf("docx_file_viewer_loading_text"), "Loading document...");
  // The exception's text is appended to the viewer's own prefix, so "HTTP 503" appears at the end
  // of the message below.
  download.completeError(std::make_exception_ptr(std::runtime_error("HTTP 503")));
  ASSERT_TRUE(test::runLoopUntil([&] { return !viewer.loading(); }));
  settle();
  EXPECT_EQ(textOf("docx_file_viewer_error_text"), "Failed to load document: HTTP 503");
  EXPECT_TRUE(shown("docx_file_viewer_retry"));
  auto* icon = dynamic_cast<Gtk::Label*>(find("docx_file_viewer_error_icon"));
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(shown("docx_file_viewer_error_icon"));
  EXPECT_NE(std::string(icon->get_label()).find("error_outline"), std::string::npos);
  int width = 0;
  int height = 0;
  icon->get_layout()->get_pixel_size(width, height);
  // The limit of 44 leaves four pixels of slack under the nominal 48, while an icon drawn at
  // ordinary text size would still fail.
  EXPECT_GE(height, 44) << "the error icon is drawn at 48 px";
  // An AssessmentFile with a null object has nothing to download. The update must replace the
  // earlier HTTP message with the one for a missing document.
  viewer.update(std::make_shared<AssessmentFile>(nullptr, "b", "B.docx"));
  settle();
  EXPECT_EQ(textOf("docx_file_viewer_error_text"), "No document file attached");
  EXPECT_TRUE(shown("docx_file_viewer_retry"));
}

TEST_F(DocxFileViewerTest, AViewerDestroyedMidDownloadShowsNothingLater) {
  platform::Completer<std::shared_ptr<const Bytes>> download;
  auto object = std::make_shared<S3Object>("s3-a", "bucket", "a.docx");
  object->pendingLoad = download.future();
  {
    DocxFileViewer viewer(std::make_shared<AssessmentFile>(object, "a", "A.docx"));
    show(viewer);
    // The viewer leaves the window before the closing brace destroys it. The completion below then
    // finds no viewer to build a document view in.
    overlay_.remove();
  }
  download.complete(std::make_shared<const Bytes>(docxBytes("<w:p/>")));
  test::runLoopUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(find("docx_document_view"), nullptr);
}

}  // namespace
}  // namespace tessarel::file_viewer_views_test
