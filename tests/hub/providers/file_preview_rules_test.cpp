/*
 * Checks how a file's name, storage key and content type together choose a preview pane and its
 * short label, and which fixed texts go with a pane. The helper builds a sample item, and the
 * table test passes it through previewKindOf, previewPaneOf and previewLabel in that order,
 * because the label is asked for with the pane just found. The tests share no state.
 */
#include "hub/providers/file_preview_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hub/models/file_preview_item.h"
#include "shared/src/models/s3_object.h"

namespace cadix::file_preview_rules_test {
namespace {

// Without a key no stored object is made and the type argument is dropped, so such a row tests the
// name alone.
FilePreviewItem item(std::string name, std::optional<std::string> key, std::optional<std::string> type) {
  FilePreviewItem made{.fileId = "f1", .name = std::move(name)};
  if (key) {
    made.s3Object = std::make_shared<tessarel::S3Object>("s1", "bucket", *key);
    made.s3Object->contentType = std::move(type);
  }
  return made;
}

struct KindCase {
  std::string label;
  FilePreviewItem item;
  PreviewPane pane;
  // nullopt expects no label at all, which is not equal to an empty string.
  std::optional<std::string> chip;
};

TEST(FilePreviewRulesTest, TheKindDecidesThePaneAndItsLabel) {
  // Each row isolates one source of the decision. For example, "spec" has no extension in its name
  // or key, so DOCX can only come from the content type, while "scan.pdf" typed image/png must
  // give the image pane and no label.
  const std::vector<KindCase> cases = {
      {"a generic type and a bare key defer to the name",
       item("plan.pdf", "content/sha256/ab12", "application/octet-stream"), PreviewPane::pdf, "PDF"},
      {"plain text named .csv", item("rates.csv", "content/sha256/cd34", "text/plain"), PreviewPane::spreadsheet,
       std::nullopt},
      {"plain text with no extension anywhere", item("notes", "content/sha256/ef56", "text/plain"),
       PreviewPane::markdown, std::nullopt},
      {"a specific type wins over the name", item("scan.pdf", "uploads/scan.pdf", "image/png"), PreviewPane::image,
       std::nullopt},
      {"an e-mail", item("reply.msg", "uploads/reply.msg", std::nullopt), PreviewPane::unsupported, "MSG"},
      {"a drawing", item("plan.dwg", "uploads/plan.dwg", std::nullopt), PreviewPane::unsupported, "DWG"},
      {"a DXF", item("plan.dxf", "uploads/plan.dxf", std::nullopt), PreviewPane::unsupported, "DXF"},
      {"a model", item("tower.ifc", "uploads/tower.ifc", std::nullopt), PreviewPane::unsupported, "IFC"},
      {"audio", item("memo.mp3", "uploads/memo.mp3", "audio/mpeg"), PreviewPane::unsupported, "MP3"},
      {"Word without an extension",
       item("spec", "content/sha256/9a", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
       PreviewPane::document, "DOCX"},
      {"legacy Word", item("old.doc", "uploads/old.doc", std::nullopt), PreviewPane::document, "DOC"},
      {"HTML", item("mail.html", "uploads/mail.html", "text/html"), PreviewPane::html, "HTML"},
      {"a workbook under a plain key", item("book.xlsx", "uploads/book.xlsx", std::nullopt), PreviewPane::spreadsheet,
       "XLSX"},
      {"no stored object takes the name", item("brief.md", std::nullopt, std::nullopt), PreviewPane::markdown, "MD"},
  };
  for (const KindCase& c : cases) {
    // The label uses the computed pane rather than the expected one, so a wrong pane can fail both
    // checks of a row.
    const PreviewPane pane = previewPaneOf(previewKindOf(c.item));
    EXPECT_EQ(pane, c.pane) << c.label;
    EXPECT_EQ(previewLabel(pane, c.item), c.chip) << c.label;
  }
}

TEST(FilePreviewRulesTest, EachPaneHasItsMissingAndFailedTexts) {
  EXPECT_EQ(missingFileText(PreviewPane::pdf), "No PDF file attached");
  EXPECT_EQ(missingFileText(PreviewPane::image), "No image file attached");
  EXPECT_EQ(missingFileText(PreviewPane::markdown), "File not available");
  EXPECT_EQ(missingFileText(PreviewPane::html), "File not available");
  EXPECT_EQ(missingFileText(PreviewPane::document), "No document file attached");
  EXPECT_EQ(missingFileText(PreviewPane::spreadsheet), "No spreadsheet file attached");
  // The second argument is the error detail: "x" must not show up in the PDF and image texts,
  // while "gone" is appended to the markdown and document ones.
  EXPECT_EQ(loadFailedText(PreviewPane::pdf, "x"), "Failed to load PDF document");
  EXPECT_EQ(loadFailedText(PreviewPane::image, "x"), "Failed to load image");
  EXPECT_EQ(loadFailedText(PreviewPane::markdown, "gone"), "Failed to load file: gone");
  EXPECT_EQ(loadFailedText(PreviewPane::document, "gone"), "Failed to load document: gone");
  EXPECT_EQ(loadFailedLog(PreviewPane::markdown), std::nullopt);
  EXPECT_EQ(loadFailedLog(PreviewPane::pdf), "Error loading PDF preview: ");
}

}  // namespace
}  // namespace cadix::file_preview_rules_test
