#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The processing and review state of a record with a status.
class ProcessingStatus {
 public:
  enum Value : std::uint8_t {
    notStarted,
    itemExisted,
    queued,
    inPreProcessing,
    inProgress,
    indexing,
    summarizing,
    preprocessed,
    succeeded,
    errored,
    cancelled,
    expired,
    draft,
    archived,
    published,
    submitted,
    approved,
    underReview,
    rejected,
    todayActive,
    backlog
  };

  constexpr ProcessingStatus(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const ProcessingStatus> values();

  // Case-blind on the wire values and the aliases "PENDING", "PROCESSING" and "FAILED"; blanks count.
  // None and any other text give notStarted.
  [[nodiscard]] static ProcessingStatus fromString(std::optional<std::string_view> text);
  // The wire value, "NOT_STARTED".
  [[nodiscard]] std::string_view toJson() const;
  // "ProcessingStatus.notStarted".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// A member placed in a JSON body is written as its wire value.
void to_json(Json& json, ProcessingStatus value);

}  // namespace tessarel
