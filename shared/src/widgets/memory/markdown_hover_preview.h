#pragma once

#include <string>

namespace Gtk {
class Overlay;
class Widget;
}  // namespace Gtk

namespace tessarel {

// The preview of a card's markdown while the pointer is over the card: one panel in the window's outermost overlay
// (GTK 3 has no overlay entries), placed by placeMemoryPreview from the card's place in that overlay when shown.
// Input passes through it, so it never takes the pointer from the card. It goes on hide(), with the preview (the
// card's destruction), or with the overlay when the window goes first. Main loop only; `card` outlives it.
class MarkdownHoverPreview {
 public:
  MarkdownHoverPreview(Gtk::Widget& card, std::string markdown);
  ~MarkdownHoverPreview();
  MarkdownHoverPreview(const MarkdownHoverPreview&) = delete;
  MarkdownHoverPreview& operator=(const MarkdownHoverPreview&) = delete;

  // Does nothing while shown, or while the card is not on screen under an overlay.
  void show();
  void hide();
  [[nodiscard]] bool isShown() const { return panel_ != nullptr; }
  // Named "memory_hover_preview"; null while hidden.
  [[nodiscard]] Gtk::Widget* panel() const { return panel_; }

 private:
  Gtk::Widget& card_;
  std::string markdown_;
  Gtk::Overlay* host_ = nullptr;
  Gtk::Widget* panel_ = nullptr;
};

}  // namespace tessarel
