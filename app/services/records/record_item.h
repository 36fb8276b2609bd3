#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/services/api/records_speaker_labels_api.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

class AssessmentFile;

enum class RecordStatus { processing, completed, failed, unknown };

// The keys the records list sorts by, in the order the sort list offers them.
enum class RecordsSortField { name, date, size, duration };

// One voice recording or uploaded audio file of the records list, made from the backend's file whose stored object
// holds the audio. Immutable and cheap to copy: copies share one set of fields, and every copy shares the file
// itself, never a copy of it, since sharing edits the file's roles in place. The lower-cased search texts are made
// once, when the item is, so that filtering a long list again costs no case conversion.
class RecordItem {
 public:
  [[nodiscard]] static RecordItem fromAssessmentFile(std::shared_ptr<AssessmentFile> file);
  // The file's stored object has a key that contains "/records/" and ends, in lower case, with ".ogg", ".m4a" or
  // ".wav".
  [[nodiscard]] static bool isRecordFile(const AssessmentFile& file);
  // The key's last segment without ".ogg", ".m4a" or ".wav" (exact case), else without what follows its last dot.
  [[nodiscard]] static std::string idOfKey(std::string_view key);
  [[nodiscard]] static RecordStatus statusOf(const std::optional<ProcessingStatus>& status);

  [[nodiscard]] const std::string& id() const;
  [[nodiscard]] const std::string& s3Key() const;
  [[nodiscard]] const std::string& assessmentFileId() const;
  [[nodiscard]] const std::shared_ptr<AssessmentFile>& assessmentFile() const;
  [[nodiscard]] const std::optional<std::string>& transcriptJson() const;
  [[nodiscard]] const std::optional<std::string>& summary() const;
  [[nodiscard]] const std::optional<std::string>& mindmap() const;
  [[nodiscard]] const std::optional<std::int64_t>& sizeBytes() const;
  [[nodiscard]] const std::optional<DateTime>& createdAt() const;
  [[nodiscard]] RecordStatus status() const;
  // The file's name unless it is empty or exactly "Voice Recording".
  [[nodiscard]] const std::optional<std::string>& title() const;
  [[nodiscard]] const std::optional<std::int64_t>& speakerCount() const;
  [[nodiscard]] const std::optional<double>& durationSec() const;
  [[nodiscard]] const std::optional<std::string>& errorMessage() const;
  [[nodiscard]] const SpeakerLabels& speakerLabels() const;

  // The title, else "Recording " and the id's first eight characters.
  [[nodiscard]] const std::string& displayTitle() const;
  // "Mar 5, 2025 · 3:07 PM" in local time, or "Unknown date".
  [[nodiscard]] std::string displayDate() const;
  // "mm:ss" of the rounded seconds, the minutes uncapped ("122:05"); empty without a duration.
  [[nodiscard]] std::string displayDuration() const;
  // "1.0 MB" from 1024 KB on, else whole kilobytes ("1024 KB"); empty without a size.
  [[nodiscard]] std::string displaySize() const;
  [[nodiscard]] bool hasDiarizedTranscript() const;
  [[nodiscard]] bool hasTranscript() const { return hasDiarizedTranscript(); }
  [[nodiscard]] bool hasMindmap() const;
  [[nodiscard]] bool hasSummary() const;

  // The lower-cased texts the search matches: the shown title, the summary and the transcript's JSON text (empty
  // when missing).
  [[nodiscard]] const std::string& searchTitle() const;
  [[nodiscard]] const std::string& searchSummary() const;
  [[nodiscard]] const std::string& searchTranscript() const;
  // False when no search text can hold the lower-cased `query`: some pair of its adjacent bytes is in none of them.
  // Lets a query skip the long transcripts that cannot match without reading them.
  [[nodiscard]] bool mayContainSearchText(std::string_view query) const;

  struct Fields;

 private:
  explicit RecordItem(std::shared_ptr<const Fields> fields) : fields_(std::move(fields)) {}

  std::shared_ptr<const Fields> fields_;
};

}  // namespace tessarel
