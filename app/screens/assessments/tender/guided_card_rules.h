#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/screens/assessments/tender/assessment_lifecycle_stage.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {

class AssessmentFile;

// From this width a card's body is a row (two thirds, 24 px, one third); narrower a column with a 16 px gap.
inline constexpr int kGuidedCardRowWidth = 880;
[[nodiscard]] inline bool guidedCardBodyIsRow(int width) { return width >= kGuidedCardRowWidth; }

inline constexpr std::string_view kCreateCardEyebrow = "ASSESSMENT CREATED";
inline constexpr std::string_view kCreateCardTitle = "Start with the documents that define the work";
inline constexpr std::string_view kCreateCardDescription =
    "No assessment has run. Add drawings, specifications, schedules, quotes or site information. Tessarel will show "
    "what is usable before it estimates anything.";
inline constexpr std::string_view kUploadFilesTitle = "Upload files";
inline constexpr std::string_view kUploadDropHint = "Drag and drop files here, or click to browse";
inline constexpr std::string_view kUploadLimitCaption = "Max file size: 50MB. Multiple files allowed.";
inline constexpr std::string_view kStartingPackHeading = "Useful starting pack";

struct StartingPackItem {
  int number = 0;
  std::string_view title;
  std::string_view description;
};

inline constexpr std::array<StartingPackItem, 3> kStartingPackItems = {{
    {1, "Drawings", "Current revision and drawing register."},
    {2, "Scope of works or schedules", "What is included, excluded and selected."},
    {3, "Rates or quotes", "Optional now; they improve price confidence later."},
}};

// "0 inputs", "1 input", "2 inputs".
[[nodiscard]] std::string inputsChipLabel(std::size_t count);

struct GuidedCardCopy {
  std::string eyebrow;
  std::string title;
  std::string description;

  bool operator==(const GuidedCardCopy&) const = default;
};

// The pipeline card's header for addInputs, indexing or (any other stage) ready; usable files are SUCCEEDED.
[[nodiscard]] GuidedCardCopy pipelineCardCopy(AssessmentLifecycleStage stage,
                                              const std::vector<std::shared_ptr<AssessmentFile>>& files);

enum class FileStateChip : std::uint8_t { ready, failed, queued, indexing };

// SUCCEEDED ready, ERRORED failed, none, NOT_STARTED or QUEUED queued, anything else indexing.
[[nodiscard]] FileStateChip fileStateChipFor(std::optional<ProcessingStatus> status);
// "Ready", "Failed", "Queued", "Indexing".
[[nodiscard]] std::string_view fileStateChipLabel(FileStateChip chip);
// The file's name, or "Untitled file" when it has none.
[[nodiscard]] std::string fileStateRowLabel(const AssessmentFile& file);

inline constexpr std::size_t kPipelineCardMaxRows = 8;
// "+3 more in the Files tab" for eleven files; none up to eight.
[[nodiscard]] std::optional<std::string> pipelineOverflowLine(std::size_t fileCount);

// Some file is still being indexed (isAssessmentFileIndexing: a deleted file never counts).
[[nodiscard]] bool pipelineIsIndexing(const std::vector<std::shared_ptr<AssessmentFile>>& files);
// "Start or queue" while indexing, else "Start now"; the note beneath the start actions likewise.
[[nodiscard]] std::string_view startActionsHeading(bool isIndexing);
[[nodiscard]] std::string_view startActionsNote(bool isIndexing);

inline constexpr std::string_view kRunFullAssessmentLabel = "Run full assessment";
inline constexpr std::string_view kGenerateSummaryLabel = "Generate summary";
inline constexpr std::string_view kInstructAgentLabel = "Tell the agent what to do";
inline constexpr std::string_view kRetryLabel = "Retry";

}  // namespace tessarel
