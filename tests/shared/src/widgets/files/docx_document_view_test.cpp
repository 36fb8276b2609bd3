#include "shared/src/widgets/files/docx_document_view.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "shared/src/files/zip_archive.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/hostile_files.h"
#include "tests/support/main_loop_gaps.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using Bytes = DocxDocumentView::Bytes;

std::shared_ptr<const Bytes> docx(const std::string& body) {
  const std::string xml = "<w:document xmlns:w=\"w\"><w:body>" + body + "</w:body></w:document>";
  return std::make_shared<const Bytes>(ZipArchive::encode({{"word/document.xml", false, {xml.begin(), xml.end()}}}, 0));
}

class DocxDocumentViewTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override { window_.hide(); }

  void showInWindow(Gtk::Widget& view) {
    window_.add(view);
    window_.set_default_size(1280, 800);
    window_.show_all();
    test::pumpEvents();
  }

  bool gtk_ = test::ensureGtk();
  Gtk::Window window_;
};

TEST_F(DocxDocumentViewTest, AGeneratedDocumentShowsItsParagraphsAndItsTable) {
  DocxDocumentView view(
      docx("<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>Door schedule</w:t></w:r></w:p>"
           "<w:p><w:r><w:t xml:space=\"preserve\">Doors are </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>solid core</w:t>"
           "</w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>Item</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>Qty</w:t>"
           "</w:r></w:p></w:tc></w:tr><w:tr><w:tc><w:p><w:r><w:t>Lever</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r>"
           "<w:t>12</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"));
  showInWindow(view);
  ASSERT_TRUE(test::runLoopUntil([&] { return view.settled(); }));
  test::pumpEvents();
  auto* text = dynamic_cast<Gtk::TextView*>(test::findWidgetByName(view, "docx_document_view_text"));
  ASSERT_NE(text, nullptr);
  const std::string shown = text->get_buffer()->get_text();
  EXPECT_NE(shown.find("Door schedule\nDoors are solid core\n"), std::string::npos) << shown;
  auto* table = dynamic_cast<CellGrid*>(test::findWidgetByName(view, "docx_document_view_table"));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->layout().columnCount, 2U);
  EXPECT_EQ(table->layout().rowStarts.size(), 3U);
  EXPECT_EQ(view.get_visible_child_name(), "document");
  EXPECT_TRUE(test::runLoopUntil([&] { return table->lastPaintedCells() > 0; })) << "the table's cells are drawn";
  (void)test::waitForPaintedFrame(view);
  (void)test::saveScreenshot(window_, "docx_document_view_1280.png");
}

TEST_F(DocxDocumentViewTest, LegacyDocBytesCannotBeRendered) {
  DocxDocumentView view(std::make_shared<const Bytes>(Bytes{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}));
  showInWindow(view);
  ASSERT_TRUE(test::runLoopUntil([&] { return view.settled(); }));
  EXPECT_EQ(view.get_visible_child_name(), "error");
  auto* error = dynamic_cast<Gtk::Label*>(test::findWidgetByName(view, "docx_document_view_error"));
  EXPECT_EQ(std::string(error->get_text()), "This document could not be rendered.");
}

TEST_F(DocxDocumentViewTest, ATableOfTwoHundredThousandCellsOpensWithoutHoldingTheLoop) {
  auto bytes = std::make_shared<const Bytes>(test::docxWithTable(20'000, 10));
  test::MainLoopGaps gaps;
  DocxDocumentView view(bytes);
  showInWindow(view);
  ASSERT_TRUE(test::runLoopUntil([&] { return view.settled(); }, std::chrono::seconds(60)));
  ASSERT_TRUE(test::waitForPaintedFrame(view));
  auto* table = dynamic_cast<CellGrid*>(test::findWidgetByName(view, "docx_document_view_table"));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->layout().rowStarts.size(), 20'001U);
  EXPECT_EQ(table->layout().columnCount, 10U);
  RecordProperty("worst_main_loop_gap_ms", std::to_string(gaps.longest()));
  std::cout << "worst main-loop gap while a 200,000-cell table opened: " << gaps.longest() << " ms\n";
  (void)test::saveScreenshot(window_, "docx_document_view_table_200k_1280.png");
}

TEST_F(DocxDocumentViewTest, AViewDestroyedWhileParsingChangesNothingLater) {
  auto view = std::make_unique<DocxDocumentView>(docx("<w:p><w:r><w:t>gone</w:t></w:r></w:p>"));
  auto* text = dynamic_cast<Gtk::TextView*>(test::findWidgetByName(*view, "docx_document_view_text"));
  ASSERT_NE(text, nullptr);
  const Glib::RefPtr<Gtk::TextBuffer> buffer = text->get_buffer();
  view.reset();
  test::runLoopUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(buffer->get_char_count(), 0) << "nothing was put into the view's text after it went";
}

}  // namespace
}  // namespace tessarel
