#pragma once

#include <gtkmm/box.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/widgets/pango_markup.h"

namespace Gtk {
class Label;
}

namespace tessarel {

// A chat text as one selectable label per top-level block (splitMarkdownBlocks), code blocks framed. Setting a
// longer text parses again only the blocks that changed, so a streamed reply costs one parse of its last block.
// Links keep their text and go through "activate-link": "citation:" targets to `onCitation` with the link's text,
// web and mail addresses to the desktop (openExternalUrl), anything else nowhere. Follows the screen's theme.
// Main loop only.
class ChatMarkdownBody : public Gtk::Box {
 public:
  using CitationHandler = std::function<void(const std::string& target, const std::string& text)>;

  explicit ChatMarkdownBody(CitationHandler onCitation = {});

  void setMarkdown(std::string_view markdown);
  // Drawn on the user's bubble (the primary colour) rather than on a surface.
  void setOnUserBubble(bool onUserBubble);

  [[nodiscard]] const std::vector<Gtk::Label*>& blockLabels() const { return labels_; }
  // Markdown parses since the view was made.
  [[nodiscard]] std::size_t parseCount() const { return parses_; }
  // What a tap on the link `target` of block `index` does; false when that block has no such link.
  bool followLink(std::size_t index, const std::string& target);

 private:
  struct Block {
    std::string markdown;
    std::size_t offset = 0;  // where it starts in text_
    bool isCode = false;
    Gtk::Widget* outer = nullptr;
    Gtk::Label* label = nullptr;
  };

  Block makeBlock(bool isCode);
  void dropLastBlock();
  void render(Block& block);
  void dispatchLink(const std::string& target, const std::string& text);
  // The link and code colours for the theme and the bubble; draws the blocks again when they changed.
  void applyColours();

  CitationHandler onCitation_;
  MarkdownMarkupStyle style_{.githubFlavoured = true, .linkTargets = true};
  std::string text_;
  std::vector<Block> blocks_;
  // The blocks in groups of kBlocksPerGroup: a layout pass over a long reply walks the groups, whose sizes stay,
  // and only the last group's blocks.
  static constexpr std::size_t kBlocksPerGroup = 64;
  std::vector<Gtk::Box*> groups_;
  std::vector<Gtk::Label*> labels_;
  std::size_t parses_ = 0;
  bool onUserBubble_ = false;
  Color primary_;
  Color onPrimary_;
  Color assistantCode_;
};

}  // namespace tessarel
