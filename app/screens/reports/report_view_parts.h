#pragma once

#include <string>

#include "shared/src/theme/color.h"

namespace Gtk {
class Label;
}

namespace tessarel {

struct TextStyle;

// How a label of the report screens lays out its text.
struct ReportLabelOptions {
  // 0: wraps freely; 1: one line cut with an ellipsis; more: wraps up to that many lines, then the ellipsis.
  int lines = 0;
  bool centred = false;
  // The widest it asks to be, in characters; none for -1.
  int maxWidthChars = -1;
  std::string name;
};

// `text` in `style` and `color`, start-aligned unless centred; a managed widget. Main loop only.
[[nodiscard]] Gtk::Label* makeReportLabel(const std::string& text, const TextStyle& style, Color color,
                                          const ReportLabelOptions& options = {});

}  // namespace tessarel
