/*
 * Checks the rules behind a record's detail view: which record a route means, which tabs it has,
 * when a new title is accepted, what the summary area offers and which texts and ids go to the
 * chat. The rules are called as plain functions on records built in memory, so no backend or event
 * loop is involved. Most tests walk a table of cases and put the label or input in the trace,
 * which tells a failing row from its neighbours.
 */
#include "app/services/records/record_detail_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {
namespace {

// The defaults give a record with id "rec-1" and file id "file-1" that has no results and no
// status yet. Fields must be named in this order in designated initializers.
struct DetailSpec {
  std::string key = "files/u1/records/rec-1.m4a";
  std::string fileId = "file-1";
  std::optional<std::string> summary;
  std::optional<std::string> transcript;
  std::optional<std::string> mindmap;
  std::optional<ProcessingStatus> status;
};

// The storage object's id is derived from the file id, so records with different file ids do not
// share one. The title is the same for all of them, as no rule tested here depends on it.
RecordItem detailRecordOf(const DetailSpec& spec) {
  auto object = std::make_shared<S3Object>("s3-" + spec.fileId, "bucket", spec.key);
  auto file = std::make_shared<AssessmentFile>(object, spec.fileId, std::optional<std::string>("A title"));
  file->summary = spec.summary;
  file->transcriptJson = spec.transcript;
  file->mindmap = spec.mindmap;
  file->status = spec.status;
  return RecordItem::fromAssessmentFile(file);
}

// Printing both ids lets a single comparison show which record was found and with which file id.
std::string resolvedText(const std::optional<RecordItem>& record) {
  return record ? record->id() + "/" + record->assessmentFileId() : "none";
}

TEST(RecordDetailRulesTest, TheRouteFindsTheRecordByTheTrimmedIdOrFileId) {
  const std::vector<RecordItem> list{detailRecordOf({.key = "files/u1/records/a.m4a", .fileId = "f-a"}),
                                     detailRecordOf({.key = "files/u1/records/b.m4a", .fileId = "f-b"})};
  const RecordItem gone = detailRecordOf({.key = "files/u1/records/gone.m4a", .fileId = "f-gone"});
  // Its key matches the list's second record, but its file id is padded with spaces, while the
  // expected text "b/f-b" has none.
  const RecordItem handedB = detailRecordOf({.key = "files/u1/records/b.m4a", .fileId = " f-b "});
  struct Case {
    std::string label;
    std::optional<RecordItem> handedOver;
    std::string recordId;
    std::vector<RecordItem> records;
    std::string expected;
  };
  // With an empty list and nothing handed over, even a correct id finds nothing. Once the list is
  // there, " f-b\n" is trimmed and matches by file id, and "a" matches by record id. A handed-over
  // record that the list lacks is still returned.
  const std::vector<Case> cases{
      {"a file id, nothing handed over, list not loaded", std::nullopt, "f-b", {}, "none"},
      {"a file id once the list loaded", std::nullopt, " f-b\n", list, "b/f-b"},
      {"a record id", std::nullopt, "a", list, "a/f-a"},
      {"a handed-over record missing from the list", gone, "gone", list, "gone/f-gone"},
      {"the handed-over record's trimmed file id", handedB, "unknown", list, "b/f-b"},
      {"a blank id matches no record with an empty field", std::nullopt, "  ", list, "none"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(resolvedText(resolveRecordDetailRecord(row.handedOver, row.recordId, row.records)), row.expected);
  }
}

TEST(RecordDetailRulesTest, TabsFollowTheSummaryTranscriptAndMindmap) {
  struct Case {
    std::string label;
    std::optional<RecordItem> record;
    int mobileTabs, overviewTabs, transcriptIndex, mindmapIndex;
  };
  // A mindmap raises the mobile count from 3 to 4, while a transcript leaves it alone. The
  // overview starts at one tab and gains one for each of the two. The mindmap comes after the
  // transcript, so its index is 2 with a transcript and 1 without; -1 means no such tab. A failed
  // record gets the transcript tab even when it has no transcript.
  const std::vector<Case> cases{
      {"no record", std::nullopt, 3, 1, -1, -1},
      {"processing", detailRecordOf({}), 3, 1, -1, -1},
      {"transcript", detailRecordOf({.transcript = R"({"segments":[]})"}), 3, 2, 1, -1},
      {"transcript and mindmap", detailRecordOf({.transcript = "{}", .mindmap = "mindmap\n  root"}), 4, 3, 1, 2},
      {"mindmap without transcript", detailRecordOf({.mindmap = "mindmap\n  root"}), 4, 2, -1, 1},
      {"failed without transcript", detailRecordOf({.status = ProcessingStatus::errored}), 3, 2, 1, -1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    const RecordDetailTabs tabs = RecordDetailTabs::of(row.record);
    EXPECT_EQ(tabs.mobileTabCount(), row.mobileTabs);
    // Chat is the last mobile tab, so its index moves from 2 to 3 when a mindmap appears.
    EXPECT_EQ(tabs.mobileChatIndex(), row.mobileTabs - 1);
    EXPECT_EQ(tabs.overviewTabCount(), row.overviewTabs);
    EXPECT_EQ(tabs.desktopTranscriptIndex(), row.transcriptIndex);
    EXPECT_EQ(tabs.desktopMindmapIndex(), row.mindmapIndex);
  }
}

TEST(RecordDetailRulesTest, ARenameSavesOnlyAChangedNonBlankTitleOfAtMost200Characters) {
  // Eight bytes and two code points, yet one visible character. Two hundred of them are 1600 bytes
  // and still pass, so the title limit counts visible characters.
  const std::string emoji = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // one thumbs-up with a skin tone
  struct Case {
    std::string text;
    std::optional<std::string> expected;
  };
  // Trimming comes before the comparison, so " Old " counts as unchanged. No value means nothing
  // is to be saved: a title of 201 characters is refused, not shortened.
  std::vector<Case> cases{
      {"  New name ", "New name"},
      {"Old", std::nullopt},
      {" Old ", std::nullopt},
      {"   ", std::nullopt},
      {std::string(200, 'x'), std::string(200, 'x')},
      {std::string(201, 'x'), std::nullopt},
  };
  std::string emojiTitle;
  for (int i = 0; i < 200; ++i) emojiTitle += emoji;
  cases.push_back({emojiTitle, emojiTitle});
  cases.push_back({emojiTitle + emoji, std::nullopt});
  for (const Case& row : cases) {
    // Twenty bytes are enough to recognise a row and keep the long titles out of the failure
    // output.
    SCOPED_TRACE(row.text.substr(0, 20));
    EXPECT_EQ(acceptedRecordTitle(row.text, "Old"), row.expected);
  }
}

TEST(RecordDetailRulesTest, TheSummaryAreaOffersGenerateOnceATranscriptExistsOrTheRecordFailed) {
  EXPECT_EQ(recordSummaryState(detailRecordOf({.summary = "# S"})), RecordSummaryState::summary);
  // Any stored transcript text is enough, even an empty JSON object, and no status is needed.
  EXPECT_EQ(recordSummaryState(detailRecordOf({.transcript = "{}"})), RecordSummaryState::canGenerate);
  EXPECT_EQ(recordSummaryState(detailRecordOf({.status = ProcessingStatus::errored})), RecordSummaryState::canGenerate);
  // With no summary, transcript or status the record counts as still being worked on.
  EXPECT_EQ(recordSummaryState(detailRecordOf({})), RecordSummaryState::processing);
}

TEST(RecordDetailRulesTest, TheInstructionsNameTheToolAndThePromptOrTheTrimmedBrief) {
  // The whole text is compared because the tool and argument names inside it carry the meaning;
  // rewording the instruction means changing this test too.
  EXPECT_EQ(predefinedSummaryInstruction("record_summarization"),
            "Generate a new summary for this recording using the `generate_record_summary` tool with prompt_name "
            "`record_summarization`. Use that exact prompt_name and do not pass a custom_prompt.");
  // The spaces and line break around the brief are trimmed, so the instruction ends with the
  // user's last word.
  EXPECT_EQ(customSummaryInstruction("  Keep it short. \n"),
            "Generate a new summary for this recording using the `generate_record_summary` tool. Pass my "
            "instructions as custom_prompt (do not use a prompt_name).\n\nMy instructions:\nKeep it short.");
}

TEST(RecordDetailRulesTest, TheSessionAndChipUseTheFileIdElseTheRecordId) {
  const RecordItem record = detailRecordOf({.fileId = "f-9"});
  EXPECT_EQ(recordSessionKey(record), "record:f-9");
  EXPECT_EQ(recordChipId(record), "f-9");
  // An empty file id counts as missing, and the id taken from the default key, "rec-1", steps in.
  EXPECT_EQ(recordChipId(detailRecordOf({.fileId = ""})), "rec-1");
}

}  // namespace
}  // namespace tessarel
