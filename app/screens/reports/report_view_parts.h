#pragma once

#include <functional>
#include <string>

#include "shared/src/theme/color.h"

namespace Gtk {
class Box;
class Label;
class Widget;
}  // namespace Gtk

namespace tessarel {

class DecoratedBox;
struct ReportActionOutcome;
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

// The card of a picker shown over the page, packed into `host`: `width` by `height` on the surface colour with
// corners of 16, headed by `title` ("<name>_title") and a close button ("<name>_close", tooltip "Close") that runs
// `onClose`. The picker adds its rows to the card. Main loop only.
[[nodiscard]] DecoratedBox* makeReportPickerCard(Gtk::Box& host, const std::string& title, const std::string& name,
                                                 int width, int height, std::function<void()> onClose);

// The outcome's toast: the success toast when it succeeded, else the error toast. Main loop only.
void showActionOutcome(Gtk::Widget& context, const ReportActionOutcome& outcome);

}  // namespace tessarel
