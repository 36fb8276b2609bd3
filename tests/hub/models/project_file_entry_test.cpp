/*
 * Checks the rows of a project's file list: their group labels, display names, owners and sort
 * order, along with the preview item made from the same file. The name rules are tested side by
 * side because a row and its preview shorten an object key differently. The last test covers diary
 * comments and how their audience is converted to and from its wire text.
 */
#include "hub/models/project_file_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/models/cadix_diary_comment.h"
#include "hub/models/file_preview_item.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/s3_object.h"

namespace cadix {
namespace {

using tessarel::Json;

TEST(ProjectFileEntryTest, ADailyLogIsLabelledByTheDateAsItWasWritten) {
  // The offset moves the date before it is printed: 23:30 at -02:00 is 01:30 UTC on the next day,
  // hence 8 March. Values that are no date, or no text, give the bare label.
  const std::vector<std::pair<Json, std::string>> cases{
      {"2025-03-07T23:30:00Z", "Daily Log: 7 Mar 2025"},       // the UTC date, whatever the local zone
      {"2025-03-07T23:30:00+10:00", "Daily Log: 7 Mar 2025"},  // an offset is read as UTC: 13:30Z
      {"2025-12-01T00:30:00", "Daily Log: 1 Dec 2025"},        // no zone: its own local date
      {"2025-03-07T23:30:00-02:00", "Daily Log: 8 Mar 2025"},
      {"yesterday", "Daily Log"},
      {"", "Daily Log"},
      {3, "Daily Log"},
      {nullptr, "Daily Log"},
  };
  for (const auto& [loggedAt, label] : cases) EXPECT_EQ(dailyLogGroupLabel(&loggedAt), label) << loggedAt.dump();
  // A null pointer stands for a missing field and is a separate case from the JSON null in the
  // table.
  EXPECT_EQ(dailyLogGroupLabel(nullptr), "Daily Log");
}

TEST(ProjectFileEntryTest, RowsUseTheWholeKeyAndThePreviewItsLastSegment) {
  // The file has no name of its own, so the name must come from the object key: the row shows all
  // of it, the preview just "ab12".
  const Json keyed = {{"id", "f1"}, {"file", {{"id", "s1"}, {"bucket", "b"}, {"key", "content/sha256/ab12"}}}};
  const auto file = std::make_shared<tessarel::AssessmentFile>(tessarel::AssessmentFile::fromJson(keyed));
  const ProjectFileEntry row{.file = file};
  EXPECT_EQ(row.name(), "content/sha256/ab12");
  EXPECT_EQ(FilePreviewItem::fromAssessmentFile(*file).name, "ab12");
  EXPECT_EQ(FilePreviewItem::fromAssessmentFile(*file).fileId, "f1");
  EXPECT_EQ(FilePreviewItem::fromAssessmentFile(*file).s3Object, file->file);

  Json emptyName = keyed;
  // An empty name is still a name, so neither the row nor the preview falls back to the key here.
  emptyName["name"] = "";
  const auto named = std::make_shared<tessarel::AssessmentFile>(tessarel::AssessmentFile::fromJson(emptyName));
  EXPECT_EQ(ProjectFileEntry{.file = named}.name(), "") << "only a missing name falls back";
  EXPECT_EQ(FilePreviewItem::fromAssessmentFile(*named).name, "");

  // With neither a name nor a stored object, the fallback wording depends on whether the entry
  // holds a file or an image.
  const auto bare = std::make_shared<tessarel::AssessmentFile>(tessarel::AssessmentFile::fromJson(Json{{"id", "f2"}}));
  EXPECT_EQ(ProjectFileEntry{.file = bare}.name(), "Unnamed file");
  EXPECT_EQ(FilePreviewItem::fromAssessmentFile(*bare).name, "Unnamed file");
  const auto image =
      std::make_shared<tessarel::AssessmentImage>(tessarel::AssessmentImage::fromJson(Json{{"id", "m1"}}));
  EXPECT_EQ(ProjectFileEntry{.file = image}.name(), "Unnamed image");
  EXPECT_EQ(FilePreviewItem::fromAssessmentImage(*image).name, "Unnamed image");
  // A row whose file pointer is null must still have a name, without dereferencing it.
  EXPECT_EQ(ProjectFileEntry{.file = std::shared_ptr<tessarel::AssessmentFile>()}.name(), "Unnamed");
}

TEST(ProjectFileEntryTest, NamesSortInLowerCaseWhateverTheOwner) {
  const auto named = [](const std::string& name) {
    return std::make_shared<tessarel::AssessmentFile>(nullptr, name, name);
  };
  // Mixed case makes the order telling: by raw character codes "C.pdf" would come before "b.pdf".
  // The groups and owner kinds differ too, to show that they do not affect the sort.
  std::vector<ProjectFileEntry> rows{
      {.file = named("b.pdf"), .groupLabel = "Task: Roof", .ownerKind = ProjectFileOwnerKind::task},
      {.file = named("C.pdf"), .groupLabel = "Daily Log", .ownerKind = ProjectFileOwnerKind::dailyLog},
      {.file = named("A.pdf"), .groupLabel = "Project"},
  };
  sortByDisplayName(rows);
  std::vector<std::string> names;
  for (const ProjectFileEntry& row : rows) names.push_back(row.name());
  EXPECT_EQ(names, (std::vector<std::string>{"A.pdf", "b.pdf", "C.pdf"}));
}

TEST(ProjectFileEntryTest, AnIssuesRowsAreLabelledByItsNameOrUnnamed) {
  // The issue is kept mutable and without a name, so that a name can be set further down.
  auto issue = std::make_shared<tessarel::LineItem>(
      tessarel::LineItem::fromJson(Json{{"id", "t1"}, {"attachments", {{{"id", "f1"}}, {{"id", "f2"}}}}}));
  std::vector<ProjectFileEntry> rows;
  appendTaskRows(rows, issue);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].groupLabel, "Task: Unnamed");
  EXPECT_EQ(rows[1].ownerId, "t1");
  // The row refers to the same issue object it was built from.
  EXPECT_EQ(rows[1].lineItem, issue);
  // The label is worked out from the name at the time of the call, so a name set later is picked
  // up.
  issue->name = "Tarp";
  EXPECT_EQ(taskGroupLabel(*issue), "Task: Tarp");
}

TEST(CadixDiaryCommentTest, TheAudienceReadsOnlyItsExactWireTexts) {
  // Texts in another case, and the empty text, fall back to the audience "all".
  const std::vector<std::pair<const char*, CadixDiaryAudience>> cases{
      {"ALL", CadixDiaryAudience::all},           {"CLIENT", CadixDiaryAudience::client},
      {"INTERNAL", CadixDiaryAudience::internal}, {"client", CadixDiaryAudience::all},
      {"Internal", CadixDiaryAudience::all},      {"", CadixDiaryAudience::all}};
  for (const auto& [text, audience] : cases) EXPECT_EQ(diaryAudienceFromWire(text), audience) << text;
  for (const CadixDiaryAudience audience :
       {CadixDiaryAudience::all, CadixDiaryAudience::client, CadixDiaryAudience::internal}) {
    // Writing an audience and reading it back must give the same value, which ties the two
    // conversions together.
    EXPECT_EQ(diaryAudienceFromWire(wireValue(audience)), audience);
  }
  // A numeric id and a null audience are both ignored, which leaves a comment equal to a default
  // one.
  EXPECT_EQ(CadixDiaryComment::fromJson(Json{{"id", 4}, {"audience", nullptr}}), CadixDiaryComment{});
}

}  // namespace
}  // namespace cadix
