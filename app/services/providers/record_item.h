#pragma once

#include <string>

namespace tessarel {

// One recording of the records list. Until the recordings screens bring their own, the fields the record chat
// reads.
struct RecordItem {
  std::string id;
  std::string title;
  std::string assessmentFileId;

  // The title when not empty, else "Recording " and the first 8 characters of the id.
  [[nodiscard]] std::string displayTitle() const { return title.empty() ? "Recording " + id.substr(0, 8) : title; }
};

}  // namespace tessarel
