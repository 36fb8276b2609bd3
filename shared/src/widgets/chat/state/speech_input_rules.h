#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shared/src/models/geometry_2d.h"
#include "shared/src/services/speech/speech_recognition.h"

namespace tessarel {

// What hold-to-talk shows and sends. Pure.

inline constexpr int kSpeechLevelCount = 12;
inline constexpr int kSpeechZoneHeight = 100;

// "01:15" after 75 seconds.
[[nodiscard]] std::string speechElapsedText(int seconds);
// The left half of the bottom 100 px of the screen.
[[nodiscard]] bool inSpeechCancelZone(Point2D pointer, Size2D screen);
// "Release to cancel" or "Release to send".
[[nodiscard]] std::string speechReleaseText(bool inCancelZone);
// The final segments' texts joined by single spaces; partial and empty ones left out.
[[nodiscard]] std::string speechTranscriptText(const std::vector<TranscriptSegment>& segments);
// Each level 0.2 + 0.8 × a draw in [0, 1).
[[nodiscard]] std::array<double, kSpeechLevelCount> nextSpeechLevels(const std::function<double()>& uniform);

}  // namespace tessarel
