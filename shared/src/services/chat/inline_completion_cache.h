#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace tessarel {

// The recent inline completions of one chat panel, newest first, so that a user who types into a shown suggestion
// keeps getting its remainder without a new request. Keyed by (prefix, suffix) around the caret; at most
// kCapacity entries, the oldest dropped first. Main loop only.
class InlineCompletionCache {
 public:
  static constexpr std::size_t kCapacity = 64;

  // Remembers a fetched completion, an empty one too, replacing an entry of the same key.
  void store(std::string completion, std::string prefix, std::string suffix);
  // The newest entry's answer for the text around the caret: its completion for its exact key, else what is left
  // of it after the characters typed since; none when nothing is left or no entry answers.
  [[nodiscard]] std::optional<std::string> lookup(const std::string& prefix, const std::string& suffix) const;
  [[nodiscard]] std::size_t length() const { return entries_.size(); }

 private:
  struct Entry {
    std::string prefix;
    std::string suffix;
    std::string completion;
  };
  std::deque<Entry> entries_;
};

}  // namespace tessarel
