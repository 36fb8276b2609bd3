#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace tessarel {

// The composer's text cut at the caret. Texts are UTF-8; the offset counts characters, as GtkTextBuffer does.
struct CaretSplit {
  // An offset beyond the text's characters is taken as its end.
  [[nodiscard]] static CaretSplit fromText(std::string_view text, std::size_t offset);

  std::string prefix;
  std::string suffix;

  friend bool operator==(const CaretSplit&, const CaretSplit&) = default;
  friend std::ostream& operator<<(std::ostream& out, const CaretSplit& split) {
    return out << "CaretSplit(" << split.prefix << "|" << split.suffix << ")";
  }
};

// A shown ghost moved along with the user's typing: what is still to propose, or dropped.
struct GhostAdvance {
  std::string ghost;
  bool invalidated = false;

  friend bool operator==(const GhostAdvance&, const GhostAdvance&) = default;
};

// Typing the ghost's next characters shortens it; a changed suffix, a deletion, a different character or typing it
// out to the end drops it.
[[nodiscard]] GhostAdvance advanceGhost(std::string_view ghost, std::string_view prefix, std::string_view suffix,
                                        std::string_view newPrefix, std::string_view newSuffix);

// The bytes of the ghost that Ctrl+Right takes: its leading white space and the word after it, not the white space
// that follows. The word ends at ASCII white space, so the cut never splits a character.
[[nodiscard]] std::size_t nextWordAcceptLength(std::string_view ghost);

}  // namespace tessarel
