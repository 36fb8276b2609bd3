#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessarel {

// The facts of a bug report, kept in the ticket's description inside the hub's metadata block (four keys of it;
// the hub's own keys pass unread). Unlike the hub's issue metadata it never writes an empty block.
struct BugMetadata {
  std::optional<std::string> severity;
  std::vector<std::string> reproSteps;
  std::optional<std::string> expectedBehavior;
  std::optional<std::string> actualBehavior;

  // The first block's four keys. Never throws: a block that is no JSON object, or a key of the wrong type, logs the
  // warning "BugMetadata.parse failed: " + the error and reads as the empty value; text elements of "reproSteps"
  // are kept in order, others skipped.
  [[nodiscard]] static BugMetadata parse(const std::optional<std::string>& description);
  // The description with every block removed, trimmed; "" for none.
  [[nodiscard]] static std::string stripMeta(const std::optional<std::string>& description);
  // `visibleText` (block-free and trimmed by the caller) with the block appended after a line feed, the block alone
  // for an empty text, the text unchanged when no field is set. Keys in declaration order, compact JSON.
  [[nodiscard]] std::string embed(const std::string& visibleText) const;

  [[nodiscard]] bool empty() const { return !severity && reproSteps.empty() && !expectedBehavior && !actualBehavior; }

  friend bool operator==(const BugMetadata&, const BugMetadata&) = default;
};

}  // namespace tessarel
