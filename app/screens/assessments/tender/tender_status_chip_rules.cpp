/*
 * Maps a status to a face and a face to its label, so that the chip and tenderStatusShown follow
 * one rule.
 */
#include "app/screens/assessments/tender/tender_status_chip_rules.h"

namespace tessarel {

TenderStatusChipFace tenderStatusChipFaceFor(std::optional<ProcessingStatus> status) {
  // The missing status is tested first because the comparisons after it, here and below,
  // dereference the optional.
  if (!status || *status == ProcessingStatus::notStarted || *status == ProcessingStatus::succeeded) {
    return TenderStatusChipFace::hidden;
  }
  if (*status == ProcessingStatus::inProgress) return TenderStatusChipFace::spinner;
  if (*status == ProcessingStatus::queued) return TenderStatusChipFace::queued;
  if (*status == ProcessingStatus::errored) return TenderStatusChipFace::failed;
  return TenderStatusChipFace::blank;
}

std::string_view tenderStatusChipLabel(TenderStatusChipFace face) {
  if (face == TenderStatusChipFace::queued) return "Queued";
  if (face == TenderStatusChipFace::failed) return "Failed";
  return {};
}

}  // namespace tessarel
