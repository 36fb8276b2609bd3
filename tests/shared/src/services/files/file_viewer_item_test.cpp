/*
 * Covers the ways a FileViewerItem is made: from an assessment file, from inline HTML and from
 * inline bytes. It checks which source, stored object and HTML text each item carries, and that
 * asking for something the item lacks raises a StateError. Loading is asynchronous, so the tests
 * drive it to its end with runUntilComplete.
 */
#include "shared/src/services/files/file_viewer_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/state/state_error.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using Bytes = FileViewerItem::Bytes;

// Copies char by char with no encoding step, so \xE9 stays a single byte.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(FileViewerItemTest, AnItemFromAnAssessmentFileCarriesItsStoredObjectAndTheFileAsSource) {
  auto object = std::make_shared<S3Object>("s3-1", "bucket", "content/sha256/ab");
  auto file = std::make_shared<AssessmentFile>(object, "file-1", "Plan.pdf");
  file->description = "Ground floor";
  const FileViewerItem item = FileViewerItem::fromAssessmentFile(file);
  EXPECT_EQ(item.id, "file-1");
  EXPECT_EQ(item.name, "Plan.pdf");
  EXPECT_EQ(item.description, "Ground floor");
  // Compares pointers: the item must share the stored object, not hold an equal copy.
  EXPECT_EQ(item.s3Object, object);
  EXPECT_EQ(item.requireAssessmentFile(), file);
  EXPECT_FALSE(item.html);
}

TEST(FileViewerItemTest, AnItemWithoutSourceOrContentFailsWithTheStateErrors) {
  const FileViewerItem item = FileViewerItem::inlineHtml("<p>x</p>", "m-1", "Body");
  try {
    (void)item.requireAssessmentFile();
    ADD_FAILURE() << "a source was answered";
  } catch (const platform::StateError& error) {
    EXPECT_STREQ(error.what(), "This viewer requires an AssessmentFile source.");
  }
  try {
    (void)test::runUntilComplete(item.loadBytes());
    // Inline HTML alone does not count as loadable content, so loadBytes fails even though the
    // item has text to show.
    ADD_FAILURE() << "bytes were answered";
  } catch (const platform::StateError& error) {
    EXPECT_STREQ(error.what(), "FileViewerItem \"m-1\" carries no content to load.");
  }
}

struct InlineCase {
  std::string label;
  std::optional<std::string> contentType;
  std::string name;
  bool html;
};

TEST(FileViewerItemTest, InlineBytesAreHtmlByExactTypeOrHtmlNameAndLoadWithoutADownload) {
  // The type must equal text/html once trimmed and lower-cased; a charset parameter makes it
  // differ. Without a type the name decides, also trimmed and lower-cased, so " Mail.HTM " counts
  // as HTML.
  const std::vector<InlineCase> cases = {
      {"upper-case type with a trailing space", "TEXT/HTML ", "body.txt", true},
      {"type with a charset and a text name", "text/html; charset=utf-8", "body.txt", false},
      {"no type and an HTML name", std::nullopt, " Mail.HTM ", true},
      {"a blank type", "  ", "notes.md", false},
  };
  for (const InlineCase& c : cases) {
    // The size is stored as passed in, not counted: the text has 11 bytes, yet the object must
    // report 9.
    const FileViewerItem item = FileViewerItem::inlineBytes(bytesOf("<p>Caf\xE9</p>"), c.contentType, "a-1", c.name, 9);
    EXPECT_EQ(item.html.has_value(), c.html) << c.label;
    ASSERT_TRUE(item.s3Object) << c.label;
    EXPECT_EQ(item.s3Object->bucket, "") << c.label;
    // The key keeps the name untouched, blanks included; trimming applies only to the HTML
    // decision.
    EXPECT_EQ(item.s3Object->key, c.name) << c.label;
    EXPECT_EQ(item.s3Object->size, 9) << c.label;
    EXPECT_EQ(item.requireAssessmentFile()->file, item.s3Object) << c.label;
    EXPECT_EQ(*test::runUntilComplete(item.loadBytes()), bytesOf("<p>Caf\xE9</p>")) << c.label;
    if (item.html) {
      // A lone \xE9 is not valid UTF-8, so the decoded text holds the replacement character
      // U+FFFD, bytes EF BF BD. The loaded bytes above stay as they were.
      EXPECT_EQ(*item.html, "<p>Caf\xEF\xBF\xBD</p>") << c.label;
    }
  }
  // The stored type is the trimmed, lower-cased form, and a blank one is stored as absent.
  EXPECT_EQ(FileViewerItem::inlineBytes({}, " Text/HTML", "a", "x", 0).s3Object->contentType, "text/html");
  EXPECT_FALSE(FileViewerItem::inlineBytes({}, " ", "a", "x", 0).s3Object->contentType);
}

}  // namespace
}  // namespace tessarel
