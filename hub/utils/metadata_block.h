#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cadix {

// The metadata block that issue and ticket descriptions carry after their visible text: "<!-- cadix-meta\n", the
// JSON, "\ncadix-meta -->". Found by hand, as the leftmost shortest match of
// "<!-- cadix-meta\n([\s\S]*?)\ncadix-meta -->" (std::regex recurses per character and overflows on long text).
// Each codec reads and writes its own keys; the block's form is kept here only.
struct MetadataBlock {
  std::size_t start = 0;
  std::size_t jsonStart = 0;
  std::size_t jsonEnd = 0;
  std::size_t end = 0;

  // The first block that starts at or after `from`, or none.
  [[nodiscard]] static std::optional<MetadataBlock> find(std::string_view text, std::size_t from = 0);
  // `text` with every block removed and white space trimmed at both ends.
  [[nodiscard]] static std::string strip(std::string_view text);
  // The block around `json`, which must hold no line feed followed by the closing marker.
  [[nodiscard]] static std::string around(std::string_view json);
};

}  // namespace cadix
