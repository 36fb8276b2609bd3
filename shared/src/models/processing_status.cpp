/*
 * Maps processing states to and from their wire texts. One compile-time table serves parsing,
 * writing, listing and the debug text, so a new state needs an enumerator and a row here.
 */
#include "shared/src/models/processing_status.h"

#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// Calling the lambda at once keeps the short enumerator names out of the rest of the file.
constexpr auto kProcessingStatusMembers = [] {
  using enum ProcessingStatus::Value;
  // Three rows carry a further text after the member name: PENDING for queued, PROCESSING for
  // inProgress and FAILED for errored. The table names notStarted as its fallback.
  return wireTable<ProcessingStatus>("ProcessingStatus",
                                     {
                                         {notStarted, "NOT_STARTED", "notStarted"},
                                         {itemExisted, "ITEM_EXISTED", "itemExisted"},
                                         {queued, "QUEUED", "queued", {}, "PENDING"},
                                         {inPreProcessing, "IN_PREPROCESSING", "inPreProcessing"},
                                         {inProgress, "IN_PROGRESS", "inProgress", {}, "PROCESSING"},
                                         {indexing, "INDEXING", "indexing"},
                                         {summarizing, "SUMMARIZING", "summarizing"},
                                         {preprocessed, "PREPROCESSED", "preprocessed"},
                                         {succeeded, "SUCCEEDED", "succeeded"},
                                         {errored, "ERRORED", "errored", {}, "FAILED"},
                                         {cancelled, "CANCELLED", "cancelled"},
                                         {expired, "EXPIRED", "expired"},
                                         {draft, "DRAFT", "draft"},
                                         {archived, "ARCHIVED", "archived"},
                                         {published, "PUBLISHED", "published"},
                                         {submitted, "SUBMITTED", "submitted"},
                                         {approved, "APPROVED", "approved"},
                                         {underReview, "UNDER_REVIEW", "underReview"},
                                         {rejected, "REJECTED", "rejected"},
                                         {todayActive, "TODAY_ACTIVE", "todayActive"},
                                         {backlog, "BACKLOG", "backlog"},
                                     },
                                     {.fallback = notStarted});
}();

}  // namespace

// The result is a plain status, not an optional, so a caller cannot tell a fallback from a real
// NOT_STARTED.
ProcessingStatus ProcessingStatus::fromString(std::optional<std::string_view> text) {
  return kProcessingStatusMembers.parse(text);
}

std::span<const ProcessingStatus> ProcessingStatus::values() { return kProcessingStatusMembers.values(); }

// Only the wire text is written, so queued goes out as QUEUED, never as PENDING. The view points
// into the table and needs no owner.
std::string_view ProcessingStatus::toJson() const { return kProcessingStatusMembers[*this].wire; }

std::string ProcessingStatus::toString() const { return kProcessingStatusMembers.memberText(*this); }

// Uses toJson, so a status placed in a JSON body has the same spelling as one written directly.
void to_json(Json& json, ProcessingStatus value) { json = value.toJson(); }

}  // namespace tessarel
