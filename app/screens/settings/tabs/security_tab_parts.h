#pragma once

#include <string>

#include "shared/src/theme/color.h"
#include "shared/src/widgets/decorated_box.h"

namespace Gtk {
class Box;
class Button;
class Label;
class Widget;
}  // namespace Gtk

namespace tessarel {

// The small pieces the Security and MCP Servers tabs and their dialogs share. Main loop only.

// A small semibold label in `color` on a light tint of it, with an optional leading icon; named when `name` is given.
[[nodiscard]] Gtk::Widget* tintedChip(const std::string& text, Color color, const std::string& name = {},
                                      const std::string& icon = {}, bool monospace = false);
// An icon in a small rounded box tinted with `color`.
[[nodiscard]] Gtk::Widget* tintedIconTile(const std::string& icon, Color color);
// A rounded box on `background` with an icon and a wrapping label ("<name>_text") in `foreground`; shown only while
// it has a text.
class MessageBanner : public DecoratedBox {
 public:
  MessageBanner(const std::string& icon, Color foreground, Color background, const std::string& name);

  void setText(const std::string& text);

 private:
  Gtk::Label* label_ = nullptr;
  Color foreground_;
};
// A label in the family "monospace", on one line cut with an ellipsis.
[[nodiscard]] Gtk::Label* monospaceLabel(const std::string& text, const std::string& name = {});
// While busy the button shows a small spinner in place of `label` (or beside it when `busyLabel` is given) and is
// disabled.
void setButtonBusy(Gtk::Button& button, bool busy, const std::string& label, const std::string& busyLabel = {});

}  // namespace tessarel
