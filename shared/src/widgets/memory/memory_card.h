#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>

#include "shared/src/memory/memory.h"
#include "shared/src/theme/theme_data.h"

namespace Gtk {
class Image;
}

namespace tessarel {

class AppCard;
class MarkdownHoverPreview;

struct MemoryCardOptions {
  // Shows the spinner in place of the delete button, and the card takes no tap.
  bool busy = false;
  // The delete button, when set and not busy.
  std::function<void()> onDelete;
  std::function<void()> onOpen;
};

// One memory of the grid, named "memory-card-<uid>": its name ("_name", one line), its description ("_description",
// two lines, none when empty), four lines of its content as plain text ("_content"), and "Updated " with the date
// ("_updated") beside the delete button ("_delete") or a busy spinner ("_spinner"). A tap opens it. While the pointer
// is over it, its content shows as markdown in the window's overlay; the preview goes when the pointer leaves or the
// card goes. Main loop only.
class MemoryCard : public Gtk::Box {
 public:
  MemoryCard(const Memory& memory, const ThemeData& theme, MemoryCardOptions options);
  ~MemoryCard() override;

  [[nodiscard]] MarkdownHoverPreview& preview() { return *preview_; }

 private:
  Gtk::Box content_;
  std::unique_ptr<AppCard> card_;
  std::unique_ptr<MarkdownHoverPreview> preview_;
};

}  // namespace tessarel
