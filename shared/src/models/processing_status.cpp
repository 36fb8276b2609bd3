#include "shared/src/models/processing_status.h"

#include <array>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, ProcessingStatus::kCount> kWireValues{
    "NOT_STARTED",  "ITEM_EXISTED", "QUEUED",   "IN_PREPROCESSING", "IN_PROGRESS", "INDEXING",     "SUMMARIZING",
    "PREPROCESSED", "SUCCEEDED",    "ERRORED",  "CANCELLED",        "EXPIRED",     "DRAFT",        "ARCHIVED",
    "PUBLISHED",    "SUBMITTED",    "APPROVED", "UNDER_REVIEW",     "REJECTED",    "TODAY_ACTIVE", "BACKLOG"};
constexpr std::array<std::string_view, ProcessingStatus::kCount> kNames{
    "notStarted",   "itemExisted", "queued",   "inPreProcessing", "inProgress", "indexing",    "summarizing",
    "preprocessed", "succeeded",   "errored",  "cancelled",       "expired",    "draft",       "archived",
    "published",    "submitted",   "approved", "underReview",     "rejected",   "todayActive", "backlog"};

}  // namespace

ProcessingStatus ProcessingStatus::fromString(std::optional<std::string_view> text) {
  if (!text) return notStarted;
  if (const auto index = matchUpperCase(*text, kWireValues)) return static_cast<Value>(*index);
  const std::string upper = upperText(*text);
  if (upper == "PENDING") return queued;
  if (upper == "PROCESSING") return inProgress;
  if (upper == "FAILED") return errored;
  return notStarted;
}

std::string_view ProcessingStatus::toJson() const { return kWireValues[value_]; }

std::string ProcessingStatus::toString() const { return memberText("ProcessingStatus", kNames[value_]); }

void to_json(Json& json, ProcessingStatus value) { json = value.toJson(); }

}  // namespace tessarel
