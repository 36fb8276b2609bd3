/*
 * Keeps a separate generator for each purpose, created on first use, so draws or reseeding for one
 * never shift the other's sequence.
 */
#include "shared/src/models/chat/chat_random_source.h"

namespace tessarel {

ChatRandomSource& ChatRandomSource::localMessageIds() {
  static ChatRandomSource source;
  return source;
}

ChatRandomSource& ChatRandomSource::spinnerVerbs() {
  static ChatRandomSource source;
  return source;
}

std::uint64_t ChatRandomSource::below(std::uint64_t bound) {
  // The distribution includes both ends, hence bound - 1.
  return std::uniform_int_distribution<std::uint64_t>(0, bound - 1)(engine_);
}

}  // namespace tessarel
