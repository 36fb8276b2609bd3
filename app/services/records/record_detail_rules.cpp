/*
 * Pure decisions behind the record detail route: which record it shows, whether its list failed to
 * load, which tabs and summary state a record gets, whether a typed title may be saved, and the
 * text sent to the agent. Nothing is kept between calls. The record lookup, the title check and
 * the custom brief share one trimming helper, so all three ignore surrounding blanks in the same
 * way.
 */
#include "app/services/records/record_detail_rules.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#include <set>

#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// User-perceived characters, so that an emoji with its modifiers counts once, as the field's counter shows it.
std::size_t graphemeCount(std::string_view text) {
  // Malformed UTF-8 turns into replacement characters here, so bad input is counted rather than
  // rejected.
  const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> breaks(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  // The fallback counts code points. A grapheme holds at least one, so this count can only be
  // equal or higher, and the title limit gets stricter, never looser.
  if (U_FAILURE(status) || !breaks) return static_cast<std::size_t>(unicode.countChar32());
  breaks->setText(unicode);
  std::size_t count = 0;
  // Each call to next() gives the end of one cluster: "e" plus a combining accent is two code
  // points but one step. Empty text gives DONE at once, so the count is 0.
  for (std::int32_t at = breaks->next(); at != icu::BreakIterator::DONE; at = breaks->next()) ++count;
  return count;
}

std::string trimmedCopy(std::string_view text) { return std::string(trimText(text)); }

}  // namespace

std::optional<RecordItem> resolveRecordDetailRecord(const std::optional<RecordItem>& handedOver,
                                                    std::string_view recordId, const std::vector<RecordItem>& records) {
  std::set<std::string, std::less<>> keys{trimmedCopy(recordId)};
  if (handedOver) {
    keys.insert(trimmedCopy(handedOver->id()));
    keys.insert(trimmedCopy(handedOver->assessmentFileId()));
  }
  // A blank key must not stay in the set: a record whose file has no id stores "" as its file id
  // and would match it.
  keys.erase(std::string());
  for (const auto& record : records) {
    if (keys.contains(record.id()) || keys.contains(record.assessmentFileId())) return record;
  }
  return handedOver;
}

bool recordDetailLoadFailed(const platform::AsyncValue<std::vector<RecordItem>>& listed) {
  // A failed reload that still holds an earlier list is not a load failure, since that list can
  // still be searched.
  return listed.hasError() && !listed.hasValue();
}

RecordDetailTabs RecordDetailTabs::of(const std::optional<RecordItem>& record) {
  if (!record) return {};
  return RecordDetailTabs{.hasSummary = record->hasSummary(),
                          .hasMindmap = record->hasMindmap(),
                          .hasTranscript = record->hasTranscript() || record->status() == RecordStatus::failed};
}

std::optional<std::string> acceptedRecordTitle(std::string_view text, std::string_view original) {
  std::string trimmed = trimmedCopy(text);
  // `original` is compared untrimmed: if it was "Call " and the text is left as it was, the
  // trimmed "Call" differs and is accepted.
  if (trimmed.empty() || trimmed == original || graphemeCount(trimmed) > kRecordTitleMaxCharacters) {
    return std::nullopt;
  }
  return trimmed;
}

RecordSummaryState recordSummaryState(const RecordItem& record) {
  // The order matters: a stored summary wins over a failed status, and a record with neither
  // summary, transcript text nor failure counts as processing, whatever its status.
  if (record.hasSummary()) return RecordSummaryState::summary;
  const bool hasTranscriptText = record.transcriptJson() && !record.transcriptJson()->empty();
  if (hasTranscriptText || record.status() == RecordStatus::failed) return RecordSummaryState::canGenerate;
  return RecordSummaryState::processing;
}

std::string recordSessionKey(const RecordItem& record) { return kRecordSessionKeyPrefix + record.assessmentFileId(); }

const std::string& recordChipId(const RecordItem& record) {
  // The reference points into the fields the record shares with its copies, so it must not outlive
  // the last of them.
  return record.assessmentFileId().empty() ? record.id() : record.assessmentFileId();
}

std::string predefinedSummaryInstruction(std::string_view promptName) {
  return "Generate a new summary for this recording using the `generate_record_summary` tool with prompt_name `" +
         std::string(promptName) + "`. Use that exact prompt_name and do not pass a custom_prompt.";
}

std::string customSummaryInstruction(std::string_view instructions) {
  return "Generate a new summary for this recording using the `generate_record_summary` tool. Pass my instructions "
         "as custom_prompt (do not use a prompt_name).\n\nMy instructions:\n" +
         trimmedCopy(instructions);
}

}  // namespace tessarel
