/*
 * Computes the texts, the cancel zone and the level values for hold-to-talk from the arguments
 * alone, keeping no state.
 */
#include "shared/src/widgets/chat/state/speech_input_rules.h"

#include <cstdio>

namespace tessarel {

std::string speechElapsedText(int seconds) {
  char text[16];
  // Minutes are not folded into hours: 3725 seconds give "62:05".
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

bool inSpeechCancelZone(Point2D pointer, Size2D screen) {
  // Both edges belong to the zone: on an 800 by 600 screen it is y from 500 and x up to 400.
  return pointer.y >= screen.height - kSpeechZoneHeight && pointer.x <= screen.width / 2;
}

std::string speechReleaseText(bool inCancelZone) { return inCancelZone ? "Release to cancel" : "Release to send"; }

std::string speechTranscriptText(const std::vector<TranscriptSegment>& segments) {
  std::string text;
  for (const TranscriptSegment& segment : segments) {
    if (segment.isPartial || segment.text.empty()) continue;
    // The space waits for earlier text, so skipped segments leave no gap: final "a", partial "b",
    // final "c" give "a c".
    if (!text.empty()) text += ' ';
    text += segment.text;
  }
  return text;
}

std::array<double, kSpeechLevelCount> nextSpeechLevels(const std::function<double()>& uniform) {
  std::array<double, kSpeechLevelCount> levels{};
  for (double& level : levels) level = 0.2 + 0.8 * uniform();
  return levels;
}

}  // namespace tessarel
