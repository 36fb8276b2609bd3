#pragma once

#include <cstdint>
#include <random>

namespace tessarel {

// A process-wide source of non-cryptographic random draws, for what only has to look varied: local message ids and
// the thinking verbs, each with a source of its own. Never for secrets. Main loop only.
class ChatRandomSource {
 public:
  // Local message ids (ChatMessageMixin).
  [[nodiscard]] static ChatRandomSource& localMessageIds();
  // The thinking indicator's verbs (getRandomSpinnerVerb).
  [[nodiscard]] static ChatRandomSource& spinnerVerbs();

  // A uniform draw from 0 to bound - 1; bound is above 0.
  [[nodiscard]] std::uint64_t below(std::uint64_t bound);
  // Restarts the sequence from `seed`, so that a test can repeat it.
  void seed(std::uint64_t seed) { engine_.seed(seed); }

 private:
  ChatRandomSource() : engine_(std::random_device{}()) {}

  std::mt19937_64 engine_;
};

}  // namespace tessarel
