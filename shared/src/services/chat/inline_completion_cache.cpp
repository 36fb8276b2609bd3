/*
 * Answers from a deque searched front to back, where store() drops an equal key before pushing to
 * the front, so a key occurs once and the first match is the newest.
 */
#include "shared/src/services/chat/inline_completion_cache.h"

#include <algorithm>
#include <utility>

namespace tessarel {

void InlineCompletionCache::store(std::string completion, std::string prefix, std::string suffix) {
  std::erase_if(entries_, [&](const Entry& entry) { return entry.prefix == prefix && entry.suffix == suffix; });
  entries_.push_front(Entry{std::move(prefix), std::move(suffix), std::move(completion)});
  while (entries_.size() > kCapacity) entries_.pop_back();
}

std::optional<std::string> InlineCompletionCache::lookup(const std::string& prefix, const std::string& suffix) const {
  for (const Entry& entry : entries_) {
    if (entry.suffix != suffix) continue;
    if (entry.prefix == prefix) return entry.completion;
    if (!prefix.starts_with(entry.prefix)) continue;
    // With "fo" stored as answering "o bar", the prefix "foo" leaves "o" typed and gets " bar"; a
    // typed part that differs moves on to older entries.
    const std::string_view typed = std::string_view(prefix).substr(entry.prefix.size());
    if (entry.completion.starts_with(typed) && entry.completion.size() > typed.size()) {
      return entry.completion.substr(typed.size());
    }
  }
  return std::nullopt;
}

}  // namespace tessarel
