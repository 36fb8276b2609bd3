// What the existing-file pickers offer and give back, without a window: names, grouping, search, sorting, the
// confirm label and what a confirmation returns, and which recordings are offered with which subtitle.

#include "app/widgets/files/existing_file_picker_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/assessment_file.h"

namespace tessarel {
namespace {

// The record of `json`, its stored object given the id and key every stored object has.
std::shared_ptr<AssessmentFile> fileOf(Json json) {
  // The record is taken by value, so the caller's case stays as written. A record without a stored
  // object is left without one, which the cases for missing sizes and keys rely on, and a key
  // given by a case is kept.
  if (json.contains("file")) {
    json["file"]["id"] = "s3-1";
    if (!json["file"].contains("key")) json["file"]["key"] = "k/stored";
  }
  return std::make_shared<AssessmentFile>(AssessmentFile::fromJson(json));
}

// A file "<id>" named `name` in assessment `assessmentId` named `assessmentName` (null leaves a field out).
std::shared_ptr<AssessmentFile> file(const std::string& id, const Json& name, const Json& assessmentId,
                                     const Json& assessmentName = nullptr) {
  Json json = {{"id", id}};
  // A null argument leaves the field out of the JSON altogether, so the record is read as one that
  // never had it; a blank string is a different case and is passed on.
  if (!name.is_null()) json["name"] = name;
  if (!assessmentId.is_null()) json["assessmentId"] = assessmentId;
  if (!assessmentName.is_null()) json["assessmentName"] = assessmentName;
  return fileOf(json);
}

// "Group: id id | Group: id" for the groups in order.
std::string shapeOf(const std::vector<AssessmentFileGroup>& groups) {
  std::string shape;
  for (const AssessmentFileGroup& group : groups) {
    // Each id brings its own leading space, so a group with f3 and f1 reads "Storm job: f3 f1",
    // and no groups at all give an empty string.
    shape += (shape.empty() ? "" : " | ") + group.assessmentName + ":";
    for (const auto& each : group.files) shape += " " + each->id.value_or("");
  }
  return shape;
}

std::string idsOf(const PickableFiles& files) {
  std::string ids;
  for (const auto& each : files) ids += (ids.empty() ? "" : " ") + each->id.value_or("");
  return ids;
}

TEST(ExistingFilePickerRulesTest, TheDisplayNameIsTheTrimmedNameElseTheKeysLastPieceElseUntitled) {
  struct Case {
    const char* label;
    Json json;
    std::string expected;
  };
  // The name wins when anything is left of it after trimming. Otherwise the key is trimmed and cut
  // after its last slash, so " content/sha256/abc.pdf " gives "abc.pdf". A blank key counts as
  // none and leads to the fixed text.
  const std::vector<Case> cases = {
      {"the name, trimmed", {{"name", "  Roof plan.pdf "}, {"file", {{"key", "a/b/other.pdf"}}}}, "Roof plan.pdf"},
      {"a blank name gives the key's last piece",
       {{"name", "   "}, {"file", {{"key", " content/sha256/abc.pdf "}}}},
       "abc.pdf"},
      {"a key without slashes is itself", {{"file", {{"key", "notes.txt"}}}}, "notes.txt"},
      {"a blank key and no name", {{"file", {{"key", "  "}}}}, "Untitled file"},
      {"nothing at all", Json::object(), "Untitled file"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(assessmentFileDisplayName(*fileOf(c.json)), c.expected) << c.label;
  }
}

TEST(ExistingFilePickerRulesTest, FilesAreGroupedByAssessmentSortedWithoutCaseAndFilteredByEitherName) {
  // The first file of an assessment names its group: f1 gives "Storm job" for a2, trimmed, and the
  // other name on f3 is ignored. f4 has no assessment and f5 a blank one, so both drop out. f6 is
  // excluded by the calls below, f7 falls into a group with the default name, and f8 is listed
  // under the fallback file name.
  const PickableFiles files = {
      file("f1", "roof.pdf", "a2", "  Storm job "),
      file("f2", "Gutters.pdf", "a1", "bathroom leak"),
      file("f3", "Access.pdf", "a2", "a later name is not used"),
      file("f4", "loose.pdf", nullptr, "No assessment"),
      file("f5", "blank id.pdf", "   ", "Blank"),
      file("f6", "Excluded.pdf", "a1", "bathroom leak"),
      file("f7", "unnamed group.pdf", "a3", " "),
      file("f8", nullptr, "a1"),
  };
  struct Case {
    const char* label;
    std::string search;
    std::string expected;
  };
  // The order of the groups shows that case is ignored: by character code "Storm job" would come
  // before "bathroom leak". Files are sorted within their group the same way, so Access.pdf (f3)
  // stands before roof.pdf (f1). A query matching the assessment's name keeps the whole group,
  // while one matching only a file's name keeps just that file.
  const std::vector<Case> cases = {
      {"no query lists every kept file", "", "Assessment: f7 | bathroom leak: f2 f8 | Storm job: f3 f1"},
      {"a blank search is no query", "   ", "Assessment: f7 | bathroom leak: f2 f8 | Storm job: f3 f1"},
      {"an assessment's name lists all its files", " STORM ", "Storm job: f3 f1"},
      {"a file's name lists only that file", "gutt", "bathroom leak: f2"},
      {"the fallback names match too", "untitled", "bathroom leak: f8"},
      {"the default group name matches", "assess", "Assessment: f7"},
      {"an excluded or unassigned file is found by nothing", "excluded", ""},
      {"nothing matches", "zzz", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shapeOf(buildAssessmentFileGroups(files, {"f6"}, existingFileQueryOf(c.search))), c.expected) << c.label;
  }
  const std::vector<AssessmentFileGroup> groups = buildAssessmentFileGroups(files, {"f6"}, "");
  // Asserted because groups[2] is read next. Storm job sorts third, so its id has to be a2.
  ASSERT_EQ(groups.size(), 3U);
  EXPECT_EQ(groups[2].assessmentId, "a2");
  EXPECT_TRUE(buildAssessmentFileGroups({}, {}, "").empty());
}

TEST(ExistingFilePickerRulesTest, SectionsOpenAloneOrWhileSearchingAndKeepWhatTheUserChose) {
  struct Case {
    const char* label;
    std::map<std::string, bool> remembered;
    std::size_t groups;
    bool hasQuery;
    bool expanded;
  };
  // A remembered choice for this very assessment comes first, whatever the count or the query: a1
  // stays closed although it is the only group and a query is set. Without such a choice a section
  // is open when there is a query or just one group.
  const std::vector<Case> cases = {
      {"the only group starts open", {}, 1, false, true},
      {"two or more start closed", {}, 2, false, false},
      {"a query opens them", {}, 3, true, true},
      {"one the user closed stays closed", {{"a1", false}}, 1, true, false},
      {"one the user opened stays open", {{"a1", true}}, 4, false, true},
      {"another's choice does not count", {{"a2", true}}, 2, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(assessmentFileSectionExpanded(c.remembered, "a1", c.groups, c.hasQuery), c.expanded) << c.label;
  }
}

TEST(ExistingFilePickerRulesTest, CountsSubtitlesAndTheConfirmLabelReadAsTheUserSeesThem) {
  EXPECT_EQ(assessmentFileCountText(1), "1 file");
  // Only exactly one file takes the singular; zero reads as a plural.
  EXPECT_EQ(assessmentFileCountText(0), "0 files");
  EXPECT_EQ(assessmentFileCountText(12), "12 files");
  EXPECT_EQ(attachFilesLabel(0), "Attach files");
  EXPECT_EQ(attachFilesLabel(1), "Attach 1");
  EXPECT_EQ(attachFilesLabel(2), "Attach 2");
  struct Case {
    const char* label;
    Json json;
    std::string expected;
  };
  // Sizes are divided by 1024: 1536 / 1024 gives 1.5 KB, and 1048576 is 1024 * 1024, so 1.0 MB. A
  // size of 0 is a known size and is shown, whereas a missing one is left out together with the
  // separator.
  const std::vector<Case> cases = {
      {"size and type", {{"file", {{"size", 1536}, {"contentType", " application/pdf "}}}}, "1.5 KB | application/pdf"},
      {"size only", {{"file", {{"size", 0}}}}, "0.0 B"},
      {"type only", {{"file", {{"contentType", "image/png"}}}}, "image/png"},
      {"a blank type is left out", {{"file", {{"size", 1048576}, {"contentType", "  "}}}}, "1.0 MB"},
      {"no stored object", Json::object(), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(assessmentFileSubtitle(*fileOf(c.json)), c.expected) << c.label;
  }
}

TEST(ExistingFilePickerRulesTest, AConfirmationGivesEachSelectedLoadedFileOnceInListOrder) {
  // f1 is loaded twice under different names, and the last record has no id, so no selection can
  // match it. By name f2 ("a") would come before f1 ("b"), which tells list order from name order.
  const PickableFiles loaded = {file("f1", "b", "a1"), file("f2", "a", "a1"), file("f1", "b again", "a1"),
                                file("f3", "c", "a2"), fileOf(Json::object())};
  struct Case {
    const char* label;
    std::set<std::string> selected;
    std::string expected;
  };
  // The selection is a set and carries no order of its own from the clicks; the order of the
  // result is that of the loaded list.
  const std::vector<Case> cases = {
      {"list order, not name order", {"f2", "f1"}, "f1 f2"},
      {"a selected id no longer loaded is dropped", {"f3", "gone"}, "f3"},
      {"nothing selected", {}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(idsOf(confirmedAssessmentFiles(loaded, c.selected)), c.expected) << c.label;
  }
  EXPECT_EQ(confirmedAssessmentFiles(loaded, {"f1"}).front()->name, "b") << "the first of a repeated id";
  EXPECT_TRUE(confirmedAssessmentFiles({}, {"f1"}).empty()) << "nothing loaded";
}

TEST(ExistingFilePickerRulesTest, OnlyTranscribedRecordingsThatAreNotExcludedAreOfferedNewestFirst) {
  // The records are given out of order on purpose for the sort. A missing or blank transcript
  // keeps a recording out, while "{}" is enough to let it in. The one without a date is still
  // offered, after all the dated ones.
  const PickableFiles records = {
      fileOf({{"id", "old"}, {"transcriptJson", "{}"}, {"createdAt", "2024-01-05T12:00:00.000Z"}}),
      fileOf({{"id", "untimed"}, {"transcriptJson", "{}"}}),
      fileOf({{"id", "new"}, {"transcriptJson", "{}"}, {"createdAt", "2025-03-01T12:00:00.000Z"}}),
      fileOf({{"id", "pending"}, {"createdAt", "2025-04-01T12:00:00.000Z"}}),
      fileOf({{"id", "blank"}, {"transcriptJson", "  "}, {"createdAt", "2025-04-01T12:00:00.000Z"}}),
      fileOf({{"id", "held"}, {"transcriptJson", "{}"}, {"createdAt", "2025-05-01T12:00:00.000Z"}}),
  };
  // The excluded recording is also the newest, so it is absent here and stands first in the next
  // check.
  EXPECT_EQ(idsOf(pickableRecords(records, {"held"})), "new old untimed");
  EXPECT_EQ(idsOf(pickableRecords(records, {})), "held new old untimed");
}

TEST(ExistingFilePickerRulesTest, ARecordsSubtitleJoinsItsDateSizeAndSummaryLeavingOutWhatIsMissing) {
  struct Case {
    const char* label;
    Json json;
    std::string expected;
  };
  // 6632448 / 1048576 is about 6.33, shown as 6.3 MB. The summary's text is never shown, only the
  // word Summary, and an empty one counts as missing.
  const std::vector<Case> cases = {
      {"all three",
       {{"createdAt", "2025-02-21T12:40:00.000Z"}, {"file", {{"size", 6632448}}}, {"summary", "Ridge cracked"}},
       "Feb 21, 2025 | 6.3 MB | Summary"},
      {"an empty summary says nothing",
       {{"createdAt", "2025-03-04T12:05:00.000Z"}, {"file", {{"size", 2048}}}, {"summary", ""}},
       "Mar 4, 2025 | 2.0 KB"},
      {"no date", {{"file", {{"size", 10}}}, {"summary", "x"}}, "10.0 B | Summary"},
      {"nothing", Json::object(), ""},
  };
  for (const Case& c : cases) {
    // Locale and time zone are passed in, so the expected dates do not depend on the machine that
    // runs the test.
    EXPECT_EQ(recordSubtitle(*fileOf(c.json), "en_US", "UTC"), c.expected) << c.label;
  }
}

}  // namespace
}  // namespace tessarel
