#pragma once

#include <string>

namespace tessarel {

// Where a dragged group goes among the target's siblings: just before it or just after it.
enum class LineItemDropPosition { above, below };
// What a drop on a row would do, in this order: place before it, make children of it, place after it.
enum class LineItemDropIntent { above, makeChild, below };

// "_LineItemDropPosition.above", "_LineItemDropIntent.makeChild".
[[nodiscard]] std::string toString(LineItemDropPosition position);
[[nodiscard]] std::string toString(LineItemDropIntent intent);

}  // namespace tessarel
