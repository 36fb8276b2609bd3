#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tessarel {

// The three bands of an authenticity score, shared by the panel's tiles, its legend and the viewer's button:
// above 90 high (emerald), above 70 up to 90 uncertain (amber), 70 and below low (the error colour).
enum class AuthenticityBand { high, uncertain, low };
[[nodiscard]] AuthenticityBand authenticityBandOf(double score);

// The score's integer part and "%": 89.9 reads "89%".
[[nodiscard]] std::string authenticityPercentText(double score);

// "UID: " and the first 8 characters of the id (the whole id when shorter).
[[nodiscard]] std::string imageUidText(const std::string& imageId);

// Whether the image's metadata analysis still runs: "IN_PROGRESS", "PENDING" or "QUEUED" in any case.
[[nodiscard]] bool isAnalyzingMetadata(const std::optional<std::string>& metadataAnalysisStatus);

// The count and the noun, singular only for 1: "1 image", "3 images".
[[nodiscard]] std::string imageCountText(std::size_t count);

// What a tap on a tile does: while a selection exists it toggles, else it opens the image. A long press always
// toggles.
enum class TileTapEffect { open, toggleSelection };
[[nodiscard]] TileTapEffect tileTapEffect(bool selectionEmpty);

}  // namespace tessarel
