/*
 * Small display rules for image tiles, each worked out from its arguments alone.
 */
#include "app/services/images/image_tile_rules.h"

#include <glib.h>

#include <cmath>

namespace tessarel {

// Both bounds are exclusive: 90 is uncertain and 70 is low. NaN fails both comparisons and so
// comes out low.
AuthenticityBand authenticityBandOf(double score) {
  if (score > 90) return AuthenticityBand::high;
  if (score > 70) return AuthenticityBand::uncertain;
  return AuthenticityBand::low;
}

std::string authenticityPercentText(double score) {
  const double whole = std::trunc(score);
  // Guards the cast below, since converting NaN or infinity to an integer is undefined in C++.
  if (!std::isfinite(whole)) return "0%";
  return std::to_string(static_cast<long long>(whole)) + "%";
}

std::string imageUidText(const std::string& imageId) {
  // Eight characters, not bytes: never cut a multi-byte character.
  const char* end = imageId.c_str();
  // Stops early at the terminator, so a short id is kept whole; eight two-byte characters move end
  // by 16 bytes.
  for (int taken = 0; taken < 8 && *end != '\0'; ++taken) end = g_utf8_next_char(end);
  return "UID: " + imageId.substr(0, static_cast<std::size_t>(end - imageId.c_str()));
}

bool isAnalyzingMetadata(const std::optional<std::string>& metadataAnalysisStatus) {
  // A missing status counts as not running.
  if (!metadataAnalysisStatus) return false;
  gchar* upper = g_ascii_strup(metadataAnalysisStatus->c_str(), static_cast<gssize>(metadataAnalysisStatus->size()));
  const std::string status = upper;
  g_free(upper);
  return status == "IN_PROGRESS" || status == "PENDING" || status == "QUEUED";
}

std::string imageCountText(std::size_t count) { return std::to_string(count) + (count == 1 ? " image" : " images"); }

TileTapEffect tileTapEffect(bool selectionEmpty) {
  return selectionEmpty ? TileTapEffect::open : TileTapEffect::toggleSelection;
}

}  // namespace tessarel
