#pragma once

#include <string>

namespace Gtk {
class Label;
}  // namespace Gtk

namespace tessarel {

// The chat's own text: selectable, aligned to the start and wrapped at words (or inside a word too long for the
// line), named `name`, with `styleClass` when given. A managed label. Main loop only.
[[nodiscard]] Gtk::Label* makeChatTextLabel(const std::string& text, const std::string& name,
                                            const char* styleClass = nullptr);

}  // namespace tessarel
