#pragma once

#include <string>

#include "shared/src/widgets/styled_markup.h"

namespace Gtk {
class Label;
}

namespace tessarel {

// A left-aligned label of `text` in `style`, at most `lines` lines, cut with an ellipsis. Its natural width stays
// small, so the column or grid cell holding it decides its width, not the text. Managed; main loop only.
[[nodiscard]] Gtk::Label* makeClampedLabel(const std::string& text, const SpanStyle& style, const std::string& name,
                                           int lines = 1);

}  // namespace tessarel
