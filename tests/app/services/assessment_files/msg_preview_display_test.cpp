/*
 * Tests how a parsed mail message is prepared for display: its header rows, the subject line or
 * its placeholder, attachment sizes and kinds, and whether the body counts as markdown. The
 * display helpers are static and read the preview or attachment they are given, so each case fills
 * in only the fields it needs.
 */
#include "app/services/assessment_files/msg_preview_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/models/msg_preview.h"

namespace tessarel::msg_preview_display_test {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;
using Subject = MsgPreviewDisplay::SubjectLine;

// A subject without a value means that no subject line is shown; this differs from a line that
// holds the placeholder.
struct HeaderCase {
  std::string label;
  MsgPreview preview;
  Rows rows;
  std::optional<Subject> subject;
};

// All five parameters are strings, so arguments in the wrong order would still compile; keep to
// subject, from, to, cc, date.
MsgPreview previewOf(std::string subject, std::string from, std::string to, std::string cc, std::string date) {
  MsgPreview preview;
  preview.subject = std::move(subject);
  preview.from = std::move(from);
  preview.to = std::move(to);
  preview.cc = std::move(cc);
  preview.date = std::move(date);
  return preview;
}

TEST(MsgPreviewDisplayTest, HeaderRowsShowOnlyWhenSetAndNoSubjectOnlyWithoutAnyHeader) {
  // The flag in Subject is true for the placeholder and false for a real subject. The placeholder
  // needs every header to be empty: a sender alone suppresses it, and so does a sender of one
  // space, since values are not trimmed before the check.
  const std::vector<HeaderCase> cases = {
      {"everything",
       previewOf("RE: Site access", "a@b.c", "d@e.f", "g@h.i", "Mon, 3 Jun 2024"),
       {{"From:", "a@b.c"}, {"To:", "d@e.f"}, {"CC:", "g@h.i"}, {"Date:", "Mon, 3 Jun 2024"}},
       Subject{"RE: Site access", false}},
      {"a subject alone", previewOf("Hello", "", "", "", ""), {}, Subject{"Hello", false}},
      {"a sender without subject", previewOf("", "a@b.c", "", "", ""), {{"From:", "a@b.c"}}, std::nullopt},
      {"nothing at all", previewOf("", "", "", "", ""), {}, Subject{"(No subject)", true}},
      {"values are kept untrimmed", previewOf("", " ", "", "", ""), {{"From:", " "}}, std::nullopt},
  };
  for (const HeaderCase& c : cases) {
    EXPECT_EQ(MsgPreviewDisplay::headerRows(c.preview), c.rows) << c.label;
    EXPECT_EQ(MsgPreviewDisplay::subjectLine(c.preview), c.subject) << c.label;
  }
}

TEST(MsgPreviewDisplayTest, SizesAreBytesUpTo1023ThenOneDecimalOfTheNextUnit) {
  // The unit is chosen from the byte count before rounding. 1048575 is one byte short of a
  // megabyte, so it stays in KB, and 1023.999 rounds to "1024.0 KB". 2400000 / 1048576 is about
  // 2.29 and shows as "2.3 MB". Zero and negative sizes give an empty text.
  const std::vector<std::pair<std::int64_t, std::string>> cases = {{-5, ""},
                                                                   {0, ""},
                                                                   {1, "1 B"},
                                                                   {1023, "1023 B"},
                                                                   {1024, "1.0 KB"},
                                                                   {1536, "1.5 KB"},
                                                                   {1048575, "1024.0 KB"},
                                                                   {1048576, "1.0 MB"},
                                                                   {2400000, "2.3 MB"},
                                                                   {1073741823, "1024.0 MB"},
                                                                   {1073741824, "1.0 GB"}};
  for (const auto& [size, text] : cases) {
    EXPECT_EQ(MsgPreviewDisplay::humanSize(size), text) << size;
  }
}

TEST(MsgPreviewDisplayTest, AttachmentKindsComeFromTheExtensionThenTheContentType) {
  // The extension wins when it is known, in any letter case. "scan." has an empty extension and
  // "notes.xyz" an unknown one, so both fall through to the content type. "archive" finds no
  // supported kind in either place.
  const std::vector<std::tuple<std::string, std::string, SupportedFileType>> cases = {
      {"PLAN.PDF", "", SupportedFileType::pdf},
      {"scan.", "image/png", SupportedFileType::image},
      {"notes.xyz", "text/csv", SupportedFileType::csv},
      {"archive", "application/zip", SupportedFileType::unsupported},
  };
  for (const auto& [name, type, kind] : cases) {
    MsgAttachment attachment;
    attachment.name = name;
    attachment.contentType = type;
    EXPECT_EQ(MsgPreviewDisplay::detectType(attachment), kind) << name;
  }
  EXPECT_EQ(MsgPreviewDisplay::attachmentsHeading(2), "Attachments (2)");
}

TEST(MsgPreviewDisplayTest, OnlyLowerCaseMarkdownIsRenderedAsMarkdown) {
  MsgPreview preview;
  // The format is compared exactly, so a capital letter is enough to make the body something other
  // than markdown.
  preview.bodyFormat = "Markdown";
  EXPECT_FALSE(preview.isMarkdown());
  preview.bodyFormat = "markdown";
  EXPECT_TRUE(preview.isMarkdown());
}

}  // namespace
}  // namespace tessarel::msg_preview_display_test
