/*
 * Pins down the texts and choices behind a file list: the counted title, the line shown for each
 * processing status, the icon for a row, the width at which buttons replace a menu, and the delete
 * question. The rules are static calls that take plain values or a file, so no panel is built.
 * Icons take two steps: a token is read from the file name, then the token is mapped to an icon.
 */
#include "app/services/assessment_files/file_list_panel_rules.h"

#include <gtest/gtest.h>

#include <memory>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"

namespace tessarel::file_list_panel_rules_test {
namespace {

using Mark = FileStatusLine::Mark;

// The stored object is null, so whatever the rules return for these files rests on the name alone.
std::shared_ptr<AssessmentFile> fileNamed(std::optional<std::string> name) {
  return std::make_shared<AssessmentFile>(nullptr, "f1", std::move(name));
}

TEST(FileListPanelRules, TheTitleCountsTheFilesEvenWhenThereAreNone) {
  EXPECT_EQ(FileListPanelRules::titleText("Files", 0), "Files (0)");
  EXPECT_EQ(FileListPanelRules::titleText("Files", 12), "Files (12)");
  // Compared as a C string, by content and not by pointer.
  EXPECT_STREQ(FileListPanelRules::kEmptyText, "No files uploaded");
}

TEST(FileListPanelRules, EachStatusHasItsLineAndSucceededOrAbsentHasNone) {
  struct Case {
    ProcessingStatus status;
    // No value means no line at all, while a default FileStatusLine{} is a line that exists with
    // its default mark and text. The comparison below keeps the two apart.
    std::optional<FileStatusLine> line;
  };
  // Three early stages share the "Processing" text. States such as cancelled or expired still
  // yield a default line; among the statuses listed, succeeded is the one that yields nothing.
  const Case cases[] = {
      {ProcessingStatus::queued, FileStatusLine{Mark::progress, "Processing"}},
      {ProcessingStatus::inPreProcessing, FileStatusLine{Mark::progress, "Processing"}},
      {ProcessingStatus::inProgress, FileStatusLine{Mark::progress, "Processing"}},
      {ProcessingStatus::indexing, FileStatusLine{Mark::progress, "Indexing"}},
      {ProcessingStatus::summarizing, FileStatusLine{Mark::progress, "Summarizing"}},
      {ProcessingStatus::errored, FileStatusLine{Mark::error, "Error"}},
      {ProcessingStatus::notStarted, FileStatusLine{}},
      {ProcessingStatus::preprocessed, FileStatusLine{}},
      {ProcessingStatus::cancelled, FileStatusLine{}},
      {ProcessingStatus::expired, FileStatusLine{}},
      {ProcessingStatus::succeeded, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status.toString());
    EXPECT_EQ(FileListPanelRules::statusLine(c.status), c.line);
  }
  // A file that carries no status is treated like a succeeded one.
  EXPECT_EQ(FileListPanelRules::statusLine(std::nullopt), std::nullopt);
}

TEST(FileListPanelRules, TheRowIconComesFromTheNamesExtensionInLowerCase) {
  struct Case {
    std::optional<std::string> name;
    // Expected token: lower case and without the dot, or no value when the name gives no
    // extension.
    std::optional<std::string> token;
    FileRowIcon icon;
  };
  // Just the part after the last dot counts, so "backup.tar.gz" gives "gz". "trailing." has a dot
  // with nothing behind it and gives no token, the same as "README" or a missing name.
  const Case cases[] = {
      {"Plans.PDF", "pdf", FileRowIcon::document},
      {"backup.tar.gz", "gz", FileRowIcon::archive},
      {"site.7z", "7z", FileRowIcon::archive},
      {"rates.XLSX", "xlsx", FileRowIcon::spreadsheet},
      {"rates.xls", "xls", FileRowIcon::spreadsheet},
      {"photo.jpeg", "jpeg", FileRowIcon::image},
      {"photo.png", "png", FileRowIcon::image},
      {"spec.docx", "docx", FileRowIcon::genericFile},
      {"notes.md", "md", FileRowIcon::genericFile},
      {"README", std::nullopt, FileRowIcon::genericFile},
      {"trailing.", std::nullopt, FileRowIcon::genericFile},
      {std::nullopt, std::nullopt, FileRowIcon::genericFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.value_or("<none>"));
    // The token found here is passed on to iconFor, so a row checks both steps on the same name.
    const std::optional<std::string> token = FileListPanelRules::iconToken(*fileNamed(c.name));
    EXPECT_EQ(token, c.token);
    EXPECT_EQ(FileListPanelRules::iconFor(token), c.icon);
  }
  // A token handed in another case still matches: the table is compared in lower case.
  EXPECT_EQ(FileListPanelRules::iconFor("ZIP"), FileRowIcon::archive);
}

TEST(FileListPanelRules, ActionButtonsShowFrom220AndTheMenuBelow) {
  EXPECT_FALSE(FileListPanelRules::showsActionButtons(219));
  // A fractional width is not rounded up: 219.9 still gets the menu.
  EXPECT_FALSE(FileListPanelRules::showsActionButtons(219.9));
  EXPECT_TRUE(FileListPanelRules::showsActionButtons(220));
  EXPECT_TRUE(FileListPanelRules::showsActionButtons(800));
}

TEST(FileListPanelRules, TheDeleteMessageAsksThenWarnsAfterABlankLine) {
  EXPECT_EQ(FileListPanelRules::deleteMessage(*fileNamed("plans.pdf")),
            "Are you sure you want to delete \"plans.pdf\"?\n\nThis action cannot be undone.");
  // Without a name the words "this file" take its place, inside the same quotation marks.
  EXPECT_EQ(FileListPanelRules::deleteMessage(*fileNamed(std::nullopt)),
            "Are you sure you want to delete \"this file\"?\n\nThis action cannot be undone.");
}

}  // namespace
}  // namespace tessarel::file_list_panel_rules_test
