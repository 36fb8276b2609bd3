#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/records/record_item.h"
#include "platform/state/async_value.h"

namespace tessarel {

inline constexpr std::size_t kRecordTitleMaxCharacters = 200;
inline constexpr const char* kRecordSessionKeyPrefix = "record:";

// The record the detail route shows: the first of `records`, in list order, whose id or file id (as stored) is the
// trimmed `recordId` or the handed-over record's trimmed id or file id; else the handed-over record, possibly none.
[[nodiscard]] std::optional<RecordItem> resolveRecordDetailRecord(const std::optional<RecordItem>& handedOver,
                                                                  std::string_view recordId,
                                                                  const std::vector<RecordItem>& records);

// What the detail route says while it has no record: that the recordings could not be loaded (the list failed and
// holds none, so the recording may well exist), offering Retry; else that there is no such recording.
inline constexpr const char* kRecordNotFoundText = "Recording not found";
inline constexpr const char* kRecordLoadFailedText = "Failed to load the recording";
[[nodiscard]] bool recordDetailLoadFailed(const platform::AsyncValue<std::vector<RecordItem>>& listed);

// Which tabs a record gets. A failed record always has a transcript tab, which shows the failure. All false without
// a record.
struct RecordDetailTabs {
  bool hasSummary = false;
  bool hasMindmap = false;
  bool hasTranscript = false;

  [[nodiscard]] static RecordDetailTabs of(const std::optional<RecordItem>& record);
  // Details, Transcript, [Mindmap], Chat.
  [[nodiscard]] int mobileTabCount() const { return hasMindmap ? 4 : 3; }
  [[nodiscard]] int mobileChatIndex() const { return mobileTabCount() - 1; }
  // Summary, [Transcript], [Mindmap].
  [[nodiscard]] int overviewTabCount() const { return 1 + (hasTranscript ? 1 : 0) + (hasMindmap ? 1 : 0); }
  // -1 when the tab is absent.
  [[nodiscard]] int desktopTranscriptIndex() const { return hasTranscript ? 1 : -1; }
  [[nodiscard]] int desktopMindmapIndex() const { return hasMindmap ? (hasTranscript ? 2 : 1) : -1; }
  friend bool operator==(const RecordDetailTabs&, const RecordDetailTabs&) = default;
};

// The title a rename saves: the trimmed text when it is not blank, differs from the title the dialog opened with and
// has at most 200 user-perceived characters; none otherwise (Save disabled).
[[nodiscard]] std::optional<std::string> acceptedRecordTitle(std::string_view text, std::string_view original);

// The three states of the summary area.
enum class RecordSummaryState { summary, canGenerate, processing };
[[nodiscard]] RecordSummaryState recordSummaryState(const RecordItem& record);

// The agent session of a record: "record:" and its file id.
[[nodiscard]] std::string recordSessionKey(const RecordItem& record);
// The id the detail's chip shows and copies: the file id, else the record's id.
[[nodiscard]] const std::string& recordChipId(const RecordItem& record);

// The agent instructions that ask for a new summary with a predefined prompt or with the user's own brief.
[[nodiscard]] std::string predefinedSummaryInstruction(std::string_view promptName);
[[nodiscard]] std::string customSummaryInstruction(std::string_view instructions);

}  // namespace tessarel
