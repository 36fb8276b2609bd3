/*
 * Checks how a stored file turns into a record item and how lists of such items are filtered and
 * sorted. The first half feeds single field values through a spec and reads back the id, title,
 * duration, size, date and status as the user sees them. The second half runs a fixture of four
 * records through the filter and compares the displayed titles, so one expected list covers both
 * selection and order. Dates are made in local time, which keeps the expected days and hours the
 * same in any time zone.
 */
#include "app/services/records/record_item.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/records/records_filter.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {
namespace {

// Fields left out stay empty, which is how the tests reach the fallback for a missing value.
// Designated initializers must keep this order.
struct RecordSpec {
  std::string key = "files/u1/records/rec-1.m4a";
  std::optional<std::string> name;
  std::optional<std::int64_t> size;
  std::optional<double> duration;
  std::optional<DateTime> created;
  std::optional<std::string> summary;
  std::optional<std::string> transcript;
  std::optional<ProcessingStatus> status;
};

// Returns the file itself for tests that need to compare it with the item or pass it to
// isRecordFile. The size belongs to the storage object; the other values sit on the file.
std::shared_ptr<AssessmentFile> recordFileOf(const RecordSpec& spec) {
  auto object = std::make_shared<S3Object>("s3-1", "bucket", spec.key);
  object->size = spec.size;
  auto file = std::make_shared<AssessmentFile>(object, "file-1", spec.name);
  file->durationSec = spec.duration;
  file->createdAt = spec.created;
  file->summary = spec.summary;
  file->transcriptJson = spec.transcript;
  file->status = spec.status;
  return file;
}

RecordItem recordOf(const RecordSpec& spec) { return RecordItem::fromAssessmentFile(recordFileOf(spec)); }

TEST(RecordItemTest, TheIdIsTheKeysLastSegmentWithoutItsAudioEnding) {
  // Only the part after the last dot is cut, so "take.two.ogg" keeps "take.two". A segment without
  // a dot is kept whole, and an empty key gives an empty id.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"files/u1/records/3f2a9c1e-77aa.m4a", "3f2a9c1e-77aa"},
      {"files/u1/records/3f2a9c1e-77aa.M4A", "3f2a9c1e-77aa"},  // by the last-dot rule
      {"files/u1/records/take.two.ogg", "take.two"},
      {"files/u1/records/a.b.mp3", "a.b"},
      {"files/u1/records/plain", "plain"},
      {"rec.wav", "rec"},
      {"", ""},
  };
  for (const auto& [key, id] : cases) {
    SCOPED_TRACE(key);
    EXPECT_EQ(RecordItem::idOfKey(key), id);
  }
  EXPECT_EQ(recordOf({.key = "files/u1/records/3f2a9c1e-77aa.m4a"}).id(), "3f2a9c1e-77aa");
}

TEST(RecordItemTest, ARecordFileHasARecordsKeyWithAnAudioEndingInAnyCase) {
  // Both conditions must hold. "files/u1/recordsa.m4a" has the ending but no "records/" folder,
  // and an mp3 is refused even inside that folder, although idOfKey strips its ending.
  const std::vector<std::pair<std::string, bool>> cases{
      {"files/u1/records/a.m4a", true},  {"files/u1/records/a.OGG", true}, {"x/records/a.Wav", true},
      {"files/u1/records/a.mp3", false}, {"files/u1/a.m4a", false},        {"files/u1/recordsa.m4a", false},
  };
  for (const auto& [key, expected] : cases) {
    SCOPED_TRACE(key);
    EXPECT_EQ(RecordItem::isRecordFile(*recordFileOf({.key = key})), expected);
  }
  // A file without a storage object has no key to judge and must be answered with false, without
  // reading through the null pointer.
  const AssessmentFile bare(nullptr, "f", "x");
  EXPECT_FALSE(RecordItem::isRecordFile(bare));
}

TEST(RecordItemTest, AnUnnamedRecordShowsRecordingAndTheIdsFirstEightCharacters) {
  // The exact name "Voice Recording" counts as no title, just like an empty or missing one. The
  // lower-case spelling further down is kept as the user's own title.
  EXPECT_EQ(recordOf({.key = "r/records/3f2a9c1e-77aa.m4a", .name = "Voice Recording"}).title(), std::nullopt);
  EXPECT_EQ(recordOf({.key = "r/records/3f2a9c1e-77aa.m4a", .name = "Voice Recording"}).displayTitle(),
            "Recording 3f2a9c1e");
  // An id shorter than eight characters is used in full.
  EXPECT_EQ(recordOf({.key = "r/records/abc.m4a", .name = ""}).displayTitle(), "Recording abc");
  EXPECT_EQ(recordOf({.key = "r/records/abc.m4a", .name = "voice recording"}).displayTitle(), "voice recording");
  EXPECT_EQ(recordOf({.key = "r/records/abc.m4a"}).displayTitle(), "Recording abc");
}

TEST(RecordItemTest, DurationsAreRoundedMinutesAndSecondsWithTheMinutesUncapped) {
  // Rounding to whole seconds happens before the split into minutes: 59.5 becomes 60 and reads
  // "01:00", where splitting first could show "00:60". There is no hour part, so 7325 seconds are
  // 122 minutes and 5 seconds. Zero is a real duration, while a missing one gives an empty text.
  const std::vector<std::pair<std::optional<double>, std::string>> cases{
      {59.5, "01:00"}, {3599.4, "59:59"}, {7325, "122:05"}, {0, "00:00"}, {9.49, "00:09"}, {std::nullopt, ""}};
  for (const auto& [seconds, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(recordOf({.duration = seconds}).displayDuration(), text);
  }
}

TEST(RecordItemTest, SizesAreWholeKilobytesBelow1024AndMegabytesWithOneDecimalFrom1024) {
  // The unit is chosen from the exact byte count and the number rounded afterwards. That is why
  // 1,048,575 bytes, one short of a megabyte, read "1024 KB" and not "1.0 MB". Halves round up:
  // 1,536 bytes are 1.5 KB and show as 2, while 1,535 show as 1.
  const std::vector<std::pair<std::optional<std::int64_t>, std::string>> cases{
      {1'048'575, "1024 KB"}, {1'048'576, "1.0 MB"}, {0, "0 KB"},       {1'536, "2 KB"},
      {1'535, "1 KB"},        {6'632'448, "6.3 MB"}, {std::nullopt, ""}};
  for (const auto& [bytes, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(recordOf({.size = bytes}).displaySize(), text);
  }
}

TEST(RecordItemTest, DatesReadInLocalTimeOnTheTwelveHourClock) {
  EXPECT_EQ(recordOf({.created = DateTime::local(2025, 3, 5, 15, 7)}).displayDate(), "Mar 5, 2025 \u00b7 3:07 PM");
  // Half past midnight is hour 0 and must read 12:30 AM; noon in the next check stays 12 and turns
  // to PM.
  EXPECT_EQ(recordOf({.created = DateTime::local(2025, 12, 25, 0, 30)}).displayDate(), "Dec 25, 2025 \u00b7 12:30 AM");
  EXPECT_EQ(recordOf({.created = DateTime::local(2024, 7, 1, 12, 0)}).displayDate(), "Jul 1, 2024 \u00b7 12:00 PM");
  EXPECT_EQ(recordOf({}).displayDate(), "Unknown date");
}

TEST(RecordItemTest, TheProcessingStatusMapsOntoFourRecordStatuses) {
  using P = ProcessingStatus;
  // A preprocessed file still has work ahead and counts as processing. Cancelled and expired files
  // are shown as failed, while a file not yet started, a draft or one without a status is unknown.
  const std::vector<std::pair<std::optional<ProcessingStatus>, RecordStatus>> cases{
      {P::queued, RecordStatus::processing},      {P::inPreProcessing, RecordStatus::processing},
      {P::inProgress, RecordStatus::processing},  {P::indexing, RecordStatus::processing},
      {P::summarizing, RecordStatus::processing}, {P::preprocessed, RecordStatus::processing},
      {P::succeeded, RecordStatus::completed},    {P::errored, RecordStatus::failed},
      {P::cancelled, RecordStatus::failed},       {P::expired, RecordStatus::failed},
      {P::notStarted, RecordStatus::unknown},     {P::draft, RecordStatus::unknown},
      {std::nullopt, RecordStatus::unknown},
  };
  for (const auto& [status, expected] : cases) {
    SCOPED_TRACE(status ? status->toString() : "none");
    EXPECT_EQ(recordOf({.status = status}).status(), expected);
  }
}

TEST(RecordItemTest, TheItemSharesItsFileAndCopiesShareTheItem) {
  const std::shared_ptr<AssessmentFile> file = recordFileOf({.summary = "Roof"});
  const RecordItem record = RecordItem::fromAssessmentFile(file);
  const RecordItem copy = record;  // NOLINT(performance-unnecessary-copy-initialization)
  EXPECT_EQ(copy.assessmentFile().get(), file.get());
  // Equal addresses prove that the copied item returns a reference into the original file, so long
  // summaries are not duplicated with each copy.
  EXPECT_EQ(&copy.summary(), &file->summary);
  EXPECT_TRUE(record.hasSummary());
  // An empty summary counts as having none.
  EXPECT_FALSE(recordOf({.summary = ""}).hasSummary());
}

// Three records across two local days, and one without a date.
class RecordsFilterTest : public testing::Test {
 protected:
  // Alpha sits on the first instant of 5 March and beta in its last millisecond, to test both
  // edges of a day. Gamma lacks a size, beta a duration, and Delta a duration and a date, which
  // the sort tests rely on. The lower-case "beta" shows whether names are compared without regard
  // to case.
  std::vector<RecordItem> records_{
      recordOf({.key = "r/records/a.m4a",
                .name = "Alpha",
                .size = 10,
                .duration = 30,
                .created = DateTime::local(2025, 3, 5, 0, 0),
                .summary = "Roof leak"}),
      recordOf({.key = "r/records/b.m4a",
                .name = "beta",
                .size = 20,
                .created = DateTime::local(2025, 3, 5, 23, 59, 59, 999000),
                .transcript = R"({"segments":[{"text":"Gutter"}]})"}),
      recordOf({.key = "r/records/c.m4a", .name = "Gamma", .duration = 10, .created = DateTime::local(2025, 3, 6)}),
      recordOf({.key = "r/records/d.m4a", .name = "Delta", .size = 5}),
  };

  // Runs the filter on the shared records and returns what is left, in the order given by the
  // filter.
  [[nodiscard]] std::vector<std::string> titles(const RecordsFilter& filter) const {
    std::vector<std::string> shown;
    for (const RecordItem& record : filterRecordItems(records_, filter)) shown.push_back(record.displayTitle());
    return shown;
  }
};

TEST_F(RecordsFilterTest, ARangeOfOneDayKeepsThatLocalDayFromMidnightToItsLastMillisecond) {
  const DateTime day = DateTime::local(2025, 3, 5, 12, 0);
  // Both ends are noon, yet the whole day is kept, so the time of day in a range is ignored.
  EXPECT_EQ(titles({.from = day, .to = day}), (std::vector<std::string>{"beta", "Alpha"}));
  // Delta has no date and drops out as soon as either end of the range is set; with no range it is
  // back among the four.
  EXPECT_EQ(titles({.to = DateTime::local(2025, 3, 6, 8)}), (std::vector<std::string>{"Gamma", "beta", "Alpha"}));
  // Gamma was made at midnight, eight hours before this start, and stays because the start moves
  // back to the beginning of its day.
  EXPECT_EQ(titles({.from = DateTime::local(2025, 3, 6, 8)}), (std::vector<std::string>{"Gamma"}));
  EXPECT_EQ(titles({}).size(), 4u);
}

TEST_F(RecordsFilterTest, TheQueryMatchesTitleThenSummaryThenTheTranscriptsJsonText) {
  // The query is trimmed and matched without regard to case. "roof" is found in a summary and
  // "gutter" in a transcript. Matches keep the default order, newest first with the undated Delta
  // last.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
      {"  ALP ", {"Alpha"}},
      {"roof", {"Alpha"}},
      {"gutter", {"beta"}},
      {"segments", {"beta"}},  // a key of the transcript's JSON
      {"a", {"Gamma", "beta", "Alpha", "Delta"}},
      {"zzz", {}},
      {"ta", {"beta", "Delta"}},
      {"lphal", {}},  // every pair of adjacent letters is in "alpha", the whole text is not
  };
  for (const auto& [query, expected] : cases) {
    SCOPED_TRACE(query);
    EXPECT_EQ(titles({.query = query}), expected);
  }
}

TEST_F(RecordsFilterTest, EachFieldSortsBothWaysWithMissingSizesAndDurationsFirstDescending) {
  struct Case {
    RecordsSortField field;
    SortDirection direction;
    std::vector<std::string> titles;
  };
  using F = RecordsSortField;
  using D = SortDirection;
  // A missing size or duration ranks above any value, so it leads when descending and ends the
  // list when ascending. A missing date ranks lowest instead. Beta and Delta both lack a duration
  // and stay in that order in both directions, so a descending sort is not simply the ascending
  // list reversed.
  const std::vector<Case> cases{
      {F::name, D::ascending, {"Alpha", "beta", "Delta", "Gamma"}},
      {F::name, D::descending, {"Gamma", "Delta", "beta", "Alpha"}},
      {F::date, D::descending, {"Gamma", "beta", "Alpha", "Delta"}},
      {F::date, D::ascending, {"Delta", "Alpha", "beta", "Gamma"}},
      {F::size, D::descending, {"Gamma", "beta", "Alpha", "Delta"}},
      {F::size, D::ascending, {"Delta", "Alpha", "beta", "Gamma"}},
      {F::duration, D::ascending, {"Gamma", "Alpha", "beta", "Delta"}},
      {F::duration, D::descending, {"beta", "Delta", "Alpha", "Gamma"}},
  };
  for (const Case& c : cases) {
    // The tens digit is the field and the last digit the direction.
    SCOPED_TRACE(static_cast<int>(c.field) * 10 + static_cast<int>(c.direction));
    EXPECT_EQ(titles({.sortField = c.field, .direction = c.direction}), c.titles);
  }
}

TEST_F(RecordsFilterTest, TheListIsNewestFirstWithAMissingDateAsTheEpoch) {
  // Sorting works in place, so the test uses a copy of the fixture's records.
  std::vector<RecordItem> records = records_;
  // A date before 1970 separates the two possible rules: Delta, undated and treated as the epoch,
  // must come ahead of this record and not at the very end.
  records.push_back(recordOf({.key = "r/records/old.m4a", .name = "Old", .created = DateTime::local(1960, 1, 1)}));
  sortRecordsNewestFirst(records);
  std::vector<std::string> shown;
  for (const RecordItem& record : records) shown.push_back(record.displayTitle());
  EXPECT_EQ(shown, (std::vector<std::string>{"Gamma", "beta", "Alpha", "Delta", "Old"}));
}

}  // namespace
}  // namespace tessarel
