#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "shared/src/models/processing_status.h"

namespace tessarel {

// How the tender's status shows: nothing for none, NOT_STARTED and SUCCEEDED; a spinner while IN_PROGRESS; the
// amber "Queued" or the error-coloured "Failed" chip; any other status an empty, unframed chip.
enum class TenderStatusChipFace : std::uint8_t { hidden, spinner, queued, failed, blank };

[[nodiscard]] TenderStatusChipFace tenderStatusChipFaceFor(std::optional<ProcessingStatus> status);
[[nodiscard]] inline bool tenderStatusShown(std::optional<ProcessingStatus> status) {
  return tenderStatusChipFaceFor(status) != TenderStatusChipFace::hidden;
}
// "Queued", "Failed", else empty.
[[nodiscard]] std::string_view tenderStatusChipLabel(TenderStatusChipFace face);

}  // namespace tessarel
