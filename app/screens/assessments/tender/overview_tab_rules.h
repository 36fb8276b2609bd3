#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/screens/assessments/tender/assessment_lifecycle_stage.h"

namespace tessarel {

// Chosen on the tab's own width, never the window's.
inline constexpr int kOverviewDesktopWidth = 768;

enum class OverviewLayout : std::uint8_t { guided, desktop, mobile };
[[nodiscard]] OverviewLayout overviewLayoutFor(AssessmentLifecycleStage stage, int tabWidth);

// Text that is present and not blank; a render payload alone does not count.
[[nodiscard]] bool overviewHasSummary(const std::optional<std::string>& summary);
[[nodiscard]] bool overviewCanRegenerate(bool hasGenerateSummary, bool isSummaryGenerating, bool hasSummary);

// What the desktop face shows: with no files, the upload surface while there is nothing to read, else the summary
// alone; with files the split of file panel and summary.
enum class OverviewDesktopContent : std::uint8_t { uploadSurface, summaryAlone, split };
[[nodiscard]] OverviewDesktopContent overviewDesktopContentFor(std::size_t fileCount, bool hasSummary,
                                                               bool isSummaryGenerating);

enum class SummaryViewportFace : std::uint8_t { document, generatePrompt, firstRunProgress };

struct SummaryViewport {
  SummaryViewportFace face = SummaryViewportFace::generatePrompt;
  // The text the summary view gets: a standalone document unchanged, anything else without its leading white
  // space.
  std::string text;
  // A standalone document scrolls in its own page; markdown and fragments scroll in the view.
  bool viewScrolls = false;
  // "Updating summary..." above the summary while a new one is written.
  bool generatingBanner = false;

  bool operator==(const SummaryViewport&) const = default;
};
[[nodiscard]] SummaryViewport summaryViewportFor(const std::optional<std::string>& summary, bool isSummaryGenerating);

inline constexpr std::string_view kSummaryHeaderLabel = "Summary";
inline constexpr std::string_view kRegenerateLabel = "Regenerate";
inline constexpr std::string_view kNoSummaryTitle = "No summary yet";
inline constexpr std::string_view kGenerateSummaryButton = "Generate summary";
inline constexpr std::string_view kFirstRunTitle = "Generating summary...";
inline constexpr std::string_view kFirstRunMessage =
    "The assistant is writing it in the chat panel. This takes a few minutes.";
inline constexpr std::string_view kUpdatingSummaryLabel = "Updating summary...";
inline constexpr std::string_view kNoFilesTitle = "No files uploaded yet";
inline constexpr std::string_view kNoFilesMessage =
    "Upload tender documents, images, or audio files to begin analysis.";
inline constexpr int kNoFilesSurfaceMaxWidth = 900;
// Who may start a summary is told how; who may not is sent to a manager.
[[nodiscard]] std::string_view noSummaryExplanation(bool hasGenerateSummary);

// The split's areas: the file panel, then the summary, as fractions of the split's width.
inline constexpr double kFilePanelInitialWeight = 0.1;
inline constexpr double kSummaryPanelInitialWeight = 0.9;
inline constexpr double kSummaryPanelMinimum = 0.25;
inline constexpr int kFilePanelFloorWidth = 56;
inline constexpr double kFilePanelFloorCap = 0.75;

// The file panel's minimum that keeps it 56 px wide, at most three quarters of what the split leaves beside its
// divider; none when the split is no wider than its divider (the minimum then stays as it is).
[[nodiscard]] std::optional<double> filePanelFloor(int splitWidth, int dividerThickness);

}  // namespace tessarel
