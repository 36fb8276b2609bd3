/*
 * Builds a list item from a backend file once and answers from it afterwards. The factory derives
 * ids, status, title and lower-cased search texts into one block of fields that copies of the item
 * share. Other getters read through to the backend file itself, so a later edit of that file shows
 * in them but not in the derived fields. Construction also fills a set of 65,536 bits, one per
 * adjacent byte pair, which lets a search rule an item out without scanning its texts. The display
 * texts are formatted anew on each call.
 */
#include "app/services/records/record_item.h"

#include <array>
#include <cmath>
#include <utility>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

// One bit per pair of adjacent bytes, indexed by the pair's two bytes.
using RecordItemBytePairs = std::array<std::uint64_t, 65536 / 64>;

// The pair set alone takes 8 KiB (1024 words of 64 bits), so a block is shared between copies of
// an item instead of being copied with them.
struct RecordItem::Fields {
  std::string id;
  std::string s3Key;
  std::string assessmentFileId;
  // Set by the factory and never null, which the getters rely on: they dereference it without a
  // check.
  std::shared_ptr<AssessmentFile> assessmentFile;
  std::optional<std::int64_t> sizeBytes;
  RecordStatus status = RecordStatus::unknown;
  std::optional<std::string> title;
  SpeakerLabels speakerLabels;
  std::string displayTitle;
  std::string searchTitle;
  std::string searchSummary;
  std::string searchTranscript;
  // Every pair of adjacent bytes in the search texts.
  RecordItemBytePairs searchPairs{};
};

namespace {

// Lower case only. isRecordFile lower-cases the key before comparing, while idOfKey compares the
// exact case.
constexpr std::array<std::string_view, 3> kRecordItemAudioEndings{".ogg", ".m4a", ".wav"};
constexpr const char* kUnnamedRecordName = "Voice Recording";

std::string twoDigits(std::int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// The casts through unsigned char keep bytes from 0x80 up from turning negative where char is
// signed, which would give an index outside the set. Example: 'a', 'b' is 0x6162, or 24930.
std::size_t recordItemBytePair(char first, char second) {
  return (static_cast<std::size_t>(static_cast<unsigned char>(first)) << 8) | static_cast<unsigned char>(second);
}

void addRecordItemBytePairs(const std::string& text, RecordItemBytePairs& pairs) {
  for (std::size_t i = 1; i < text.size(); ++i) {
    const std::size_t pair = recordItemBytePair(text[i - 1], text[i]);
    // The upper bits pick the word and the lower six the bit: pair 24930 is bit 34 of word 389.
    // mayContainSearchText must use the same split.
    pairs[pair >> 6] |= std::uint64_t{1} << (pair & 63);
  }
}

std::string recordItemDisplayTitle(const std::optional<std::string>& title, const std::string& id) {
  if (title && !title->empty()) return *title;
  // Takes eight bytes, or the whole id when it is shorter.
  return "Recording " + id.substr(0, 8);
}

}  // namespace

// `file` must not be null. The steps depend on each other: the id needs the key, the display title
// needs title and id, the search title needs the display title, and the pair set needs all three
// search texts.
RecordItem RecordItem::fromAssessmentFile(std::shared_ptr<AssessmentFile> file) {
  auto fields = std::make_shared<Fields>();
  // Without a stored object the key and the id stay empty and the size stays unset.
  if (file->file) {
    fields->s3Key = file->file->key;
    fields->sizeBytes = file->file->size;
  }
  fields->id = idOfKey(fields->s3Key);
  fields->assessmentFileId = file->id.value_or("");
  fields->status = statusOf(file->status);
  if (file->name && !file->name->empty() && *file->name != kUnnamedRecordName) fields->title = file->name;
  for (const auto& [speaker, label] : file->speakerLabels) fields->speakerLabels[speaker] = label;
  fields->displayTitle = recordItemDisplayTitle(fields->title, fields->id);
  // Made from the shown title, so a recording without a name can still be found by "recording" or
  // the start of its id.
  fields->searchTitle = lowerCaseUnicode(fields->displayTitle);
  if (file->summary) fields->searchSummary = lowerCaseUnicode(*file->summary);
  if (file->transcriptJson) fields->searchTranscript = lowerCaseUnicode(*file->transcriptJson);
  // The texts are added one by one, so no pair joins the end of one text to the start of the next.
  for (const std::string* text : {&fields->searchTitle, &fields->searchSummary, &fields->searchTranscript}) {
    addRecordItemBytePairs(*text, fields->searchPairs);
  }
  // Moved last, because the lines above still read the file.
  fields->assessmentFile = std::move(file);
  return RecordItem(std::move(fields));
}

bool RecordItem::isRecordFile(const AssessmentFile& file) {
  if (!file.file) return false;
  const std::string& key = file.file->key;
  // The folder part is matched in exact case; just the ending is compared without regard to case.
  if (key.find("/records/") == std::string::npos) return false;
  const std::string lower = lowerText(key);
  for (std::string_view ending : kRecordItemAudioEndings) {
    if (lower.ends_with(ending)) return true;
  }
  return false;
}

std::string RecordItem::idOfKey(std::string_view key) {
  const std::size_t slash = key.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? key : key.substr(slash + 1);
  for (std::string_view ending : kRecordItemAudioEndings) {
    // Removes one ending only: "u/records/talk.v2.m4a" gives "talk.v2".
    if (last.ends_with(ending)) return std::string(last.substr(0, last.size() - ending.size()));
  }
  // Also handles endings in another case: "TALK.WAV" gives "TALK". A name without a dot is kept
  // whole.
  const std::size_t dot = last.rfind('.');
  return std::string(dot == std::string_view::npos ? last : last.substr(0, dot));
}

RecordStatus RecordItem::statusOf(const std::optional<ProcessingStatus>& status) {
  if (!status) return RecordStatus::unknown;
  switch (*status) {
    case ProcessingStatus::queued:
    case ProcessingStatus::inPreProcessing:
    case ProcessingStatus::inProgress:
    case ProcessingStatus::indexing:
    case ProcessingStatus::summarizing:
    case ProcessingStatus::preprocessed:
      return RecordStatus::processing;
    case ProcessingStatus::succeeded:
      return RecordStatus::completed;
    // The grouping has effects elsewhere: a failed record gets a transcript tab and may generate a
    // summary in the detail rules, while an unknown one gets neither from its status.
    case ProcessingStatus::errored:
    case ProcessingStatus::cancelled:
    case ProcessingStatus::expired:
      return RecordStatus::failed;
    default:
      return RecordStatus::unknown;
  }
}

const std::string& RecordItem::id() const { return fields_->id; }
const std::string& RecordItem::s3Key() const { return fields_->s3Key; }
const std::string& RecordItem::assessmentFileId() const { return fields_->assessmentFileId; }
const std::shared_ptr<AssessmentFile>& RecordItem::assessmentFile() const { return fields_->assessmentFile; }
// Read live from the shared file, unlike searchTranscript(), which keeps the text as it was when
// the item was made.
const std::optional<std::string>& RecordItem::transcriptJson() const { return fields_->assessmentFile->transcriptJson; }
const std::optional<std::string>& RecordItem::summary() const { return fields_->assessmentFile->summary; }
const std::optional<std::string>& RecordItem::mindmap() const { return fields_->assessmentFile->mindmap; }
const std::optional<std::int64_t>& RecordItem::sizeBytes() const { return fields_->sizeBytes; }
const std::optional<DateTime>& RecordItem::createdAt() const { return fields_->assessmentFile->createdAt; }
RecordStatus RecordItem::status() const { return fields_->status; }
const std::optional<std::string>& RecordItem::title() const { return fields_->title; }
const std::optional<std::int64_t>& RecordItem::speakerCount() const { return fields_->assessmentFile->speakerCount; }
const std::optional<double>& RecordItem::durationSec() const { return fields_->assessmentFile->durationSec; }
const std::optional<std::string>& RecordItem::errorMessage() const { return fields_->assessmentFile->errorMessage; }
const SpeakerLabels& RecordItem::speakerLabels() const { return fields_->speakerLabels; }
const std::string& RecordItem::displayTitle() const { return fields_->displayTitle; }
const std::string& RecordItem::searchTitle() const { return fields_->searchTitle; }
const std::string& RecordItem::searchSummary() const { return fields_->searchSummary; }
const std::string& RecordItem::searchTranscript() const { return fields_->searchTranscript; }

// False is certain, true only means maybe: a text with "ab" in one place and "bc" in another lets
// "abc" pass. A query of no or one byte has no pair and gives true. The query must be lower-cased
// as the texts were, or real matches are ruled out.
bool RecordItem::mayContainSearchText(std::string_view query) const {
  for (std::size_t i = 1; i < query.size(); ++i) {
    const std::size_t pair = recordItemBytePair(query[i - 1], query[i]);
    if ((fields_->searchPairs[pair >> 6] & (std::uint64_t{1} << (pair & 63))) == 0) return false;
  }
  return true;
}

std::string RecordItem::displayDate() const {
  const std::optional<DateTime>& created = createdAt();
  // Empty both when the file has no date and when the date has no local form.
  const std::optional<LocalDateTimeFields> local = created ? localDateTimeFields(*created) : std::nullopt;
  if (!local) return "Unknown date";
  // Maps the 24-hour clock to 12 hours: 0 and 12 give 12, and 15 gives 3.
  const int hour = local->hour % 12 == 0 ? 12 : local->hour % 12;
  return monthDayYearText(local->year, local->month, local->day) + " \u00b7 " + std::to_string(hour) + ":" +
         twoDigits(local->minute) + (local->hour < 12 ? " AM" : " PM");
}

std::string RecordItem::displayDuration() const {
  const std::optional<double>& duration = durationSec();
  // NaN and infinity are stopped here, as llround has no defined result for them.
  if (!duration || !std::isfinite(*duration)) return "";
  return formatMinutesSeconds(std::llround(*duration));
}

std::string RecordItem::displaySize() const {
  if (!fields_->sizeBytes) return "";
  const double kilobytes = static_cast<double>(*fields_->sizeBytes) / 1024.0;
  // The unit is chosen before rounding, so 1,048,575 bytes, just under 1024 KB, reads "1024 KB"
  // and not "1.0 MB".
  if (kilobytes >= 1024.0) return formatFixed(kilobytes / 1024.0, 1) + " MB";
  // Rounds halves up: 1536 bytes give "2 KB", and fewer than 512 bytes give "0 KB".
  return formatWhole(std::floor(kilobytes + 0.5)) + " KB";
}

// The JSON text is not parsed, so even "{}" counts as a transcript.
bool RecordItem::hasDiarizedTranscript() const { return transcriptJson() && !transcriptJson()->empty(); }

// Blank text counts as no mindmap, whereas the transcript and summary checks only test for
// emptiness.
bool RecordItem::hasMindmap() const { return mindmap() && !trimText(*mindmap()).empty(); }

bool RecordItem::hasSummary() const { return summary() && !summary()->empty(); }

}  // namespace tessarel
