#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"

namespace cadix {

// One acceptance criterion of a story.
struct AcceptanceCriterion {
  std::string text;
  bool done = false;

  // A "text" that is no text or a "done" that is no boolean is a JsonTypeError; absent ones read as "" and false.
  [[nodiscard]] static AcceptanceCriterion fromJson(const tessarel::Json& object);
  // "text" and "done", both always.
  [[nodiscard]] tessarel::Json toJson() const;

  friend bool operator==(const AcceptanceCriterion&, const AcceptanceCriterion&) = default;
};

// The structured task data an issue keeps in its description, in the block that follows the visible text:
// "<!-- cadix-meta\n" + one line of compact JSON + "\ncadix-meta -->". Callers show stripMeta of the stored text,
// keep parse of it, and store embed of the metadata on the edited visible text.
struct IssueMetadata {
  std::optional<std::string> severity;
  std::vector<std::string> reproSteps;
  std::optional<std::string> expectedBehavior;
  std::optional<std::string> actualBehavior;
  std::optional<std::string> environment;
  std::optional<std::string> userStoryAs;
  std::optional<std::string> userStoryIWant;
  std::optional<std::string> userStorySoThat;
  std::vector<AcceptanceCriterion> acceptanceCriteria;
  std::optional<std::string> sprintGoal;
  std::optional<std::string> epicGoal;
  std::optional<std::int64_t> epicColorArgb;

  // The visible text: every block removed, white space trimmed at both ends; "" for none.
  [[nodiscard]] static std::string stripMeta(const std::optional<std::string>& description);
  // The first block's metadata. Never throws: a damaged block (no JSON, no object, a mistyped key) logs the
  // warning "IssueMetadata.parse failed: " + the error and gives the empty metadata. Text elements of
  // "reproSteps" and object elements of "acceptanceCriteria" are kept, others skipped.
  [[nodiscard]] static IssueMetadata parse(const std::optional<std::string>& description);
  // The keys in declaration order, absent values and empty lists left out.
  [[nodiscard]] tessarel::Json toJson() const;
  // The description to store: `visibleText` (as given), a line feed when it is not empty, then the block, which is
  // written even for the empty metadata ({}).
  [[nodiscard]] std::string embed(const std::string& visibleText) const;

  friend bool operator==(const IssueMetadata&, const IssueMetadata&) = default;
};

}  // namespace cadix
