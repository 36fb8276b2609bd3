/*
 * Covers the path from a file item to the viewer that opens it. Detection turns the item's inline
 * HTML, name, stored key and content type into a kind, and the kind together with the markdown
 * mode selects the viewer. Two further helpers supply an extension to display, and they consult
 * the name and the key in different orders.
 */
#include "app/services/assessment_files/file_viewer_dispatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/s3_object.h"
#include "shared/src/services/files/file_viewer_item.h"

namespace tessarel::file_viewer_dispatch_test {
namespace {

// A stored object is attached only when a key is given, so a mime passed without a key has no
// effect.
FileViewerItem itemNamed(std::optional<std::string> name, std::optional<std::string> key = std::nullopt,
                         std::optional<std::string> mime = std::nullopt) {
  FileViewerItem item;
  item.id = "f1";
  item.name = std::move(name);
  if (key) {
    item.s3Object = std::make_shared<S3Object>("s1", "bucket", *key);
    item.s3Object->contentType = std::move(mime);
  }
  return item;
}

// One row gives the expected kind and the expected viewer in each of the two markdown modes.
struct DispatchCase {
  std::string name;
  SupportedFileType kind;
  FileViewerChoice preview;
  FileViewerChoice editable;
};

TEST(FileViewerDispatchTest, EveryKindGoesToItsViewerAndOnlyMarkdownFollowsTheMode) {
  using C = FileViewerChoice;
  // The last two columns differ in the "a.md" row alone. "a.ifc" is recognised as bim yet shares
  // the unsupported viewer with "a.zip", so a known kind does not guarantee a viewer of its own.
  const std::vector<DispatchCase> cases = {
      {"a.pdf", SupportedFileType::pdf, C::documentViewer, C::documentViewer},
      {"a.xlsx", SupportedFileType::xlsx, C::spreadsheetViewer, C::spreadsheetViewer},
      {"a.xls", SupportedFileType::xls, C::spreadsheetViewer, C::spreadsheetViewer},
      {"a.csv", SupportedFileType::csv, C::spreadsheetViewer, C::spreadsheetViewer},
      {"a.docx", SupportedFileType::docx, C::docxFileViewer, C::docxFileViewer},
      {"a.doc", SupportedFileType::doc, C::docxFileViewer, C::docxFileViewer},
      {"a.jpg", SupportedFileType::image, C::imageFileViewer, C::imageFileViewer},
      {"a.wav", SupportedFileType::audio, C::audioFileViewer, C::audioFileViewer},
      {"a.md", SupportedFileType::markdown, C::markdownFileViewer, C::editableMarkdownFileViewer},
      {"a.msg", SupportedFileType::msg, C::msgFileViewer, C::msgFileViewer},
      {"a.html", SupportedFileType::html, C::htmlFileViewer, C::htmlFileViewer},
      {"a.dxf", SupportedFileType::cad, C::cadDrawingViewer, C::cadDrawingViewer},
      {"a.ifc", SupportedFileType::bim, C::unsupportedFileViewer, C::unsupportedFileViewer},
      {"a.zip", SupportedFileType::unsupported, C::unsupportedFileViewer, C::unsupportedFileViewer},
  };
  for (const DispatchCase& c : cases) {
    // The detected kind, not the expected one, goes on to viewerFor, so each row runs the whole
    // path from name to viewer.
    const SupportedFileType kind = FileViewerDispatch::detectKind(itemNamed(c.name));
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(FileViewerDispatch::viewerFor(kind, FileViewerMarkdownMode::preview), c.preview) << c.name;
    EXPECT_EQ(FileViewerDispatch::viewerFor(kind, FileViewerMarkdownMode::editable), c.editable) << c.name;
  }
}

TEST(FileViewerDispatchTest, InlineHtmlIsHtmlWhateverTheNameOrStoredObjectSays) {
  // Name, key and content type all agree on PDF, which leaves the inline HTML as the one thing
  // that can change the answer.
  FileViewerItem item = itemNamed("x.pdf", "plans/x.pdf", "application/pdf");
  item.html = "<p>hi</p>";
  EXPECT_EQ(FileViewerDispatch::detectKind(item), SupportedFileType::html);
  // storedKind ignores the inline HTML, so callers can still learn what the stored file is.
  EXPECT_EQ(FileViewerDispatch::storedKind(item), SupportedFileType::pdf) << "the stored file's own type";
}

TEST(FileViewerDispatchTest, TheStoredObjectsTypeAndKeyTakePartInDetection) {
  // Neither the name nor the key has an extension, so the content type has to decide.
  EXPECT_EQ(FileViewerDispatch::detectKind(itemNamed("Walkthrough", "content/sha256/ab", "audio/x-wav")),
            SupportedFileType::audio);
  // No content type this time: the name "notes" says nothing and the key's ".ifc" settles it.
  EXPECT_EQ(FileViewerDispatch::detectKind(itemNamed("notes", "a/model.ifc")), SupportedFileType::bim);
}

// The same item is expected to give possibly different extensions to the two helpers.
struct ExtensionCase {
  std::string label;
  FileViewerItem item;
  std::string unsupported;
  std::string audio;
};

TEST(FileViewerDispatchTest, ExtensionsComeFromTheKeyOrTheNameInEachViewersOrder) {
  // For "Walkthrough" with key "a/b.M4A" the unsupported view reads the key and gets "m4a" in
  // lower case. The audio view reads the name, finds no dot and answers "audio" without trying the
  // key. It does use the key when the name is absent, as the "tone.wav" row shows. With nothing to
  // read, the fallbacks are "file" and "audio".
  const std::vector<ExtensionCase> cases = {
      {"no dot and no key", itemNamed("README"), "file", "audio"},
      {"the key first for the unsupported view, the name first for audio", itemNamed("Walkthrough", "a/b.M4A"), "m4a",
       "audio"},
      {"upper-case name", itemNamed("Model.IFC"), "ifc", "ifc"},
      {"no name", itemNamed(std::nullopt, "tone.wav"), "wav", "wav"},
      {"nothing at all", itemNamed(std::nullopt), "file", "audio"},
  };
  for (const ExtensionCase& c : cases) {
    EXPECT_EQ(FileViewerDispatch::unsupportedExtension(c.item), c.unsupported) << c.label;
    EXPECT_EQ(FileViewerDispatch::audioExtension(c.item), c.audio) << c.label;
  }
}

}  // namespace
}  // namespace tessarel::file_viewer_dispatch_test
