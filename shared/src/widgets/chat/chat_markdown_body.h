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
// A streaming body shows its unfinished last block (streamingTail) in labels of at most kTailChunkBytes, each piece
// drawn as markdown of its own (code as plain text until its block is finished), of which only the last one changes
// as the block grows, and parses the whole block once the next one has started: a frame's work stays that of one
// piece however long the block grows. Main loop only.
class ChatMarkdownBody : public Gtk::Box {
 public:
  using CitationHandler = std::function<void(const std::string& target, const std::string& text)>;

  // A piece of the unfinished block laid out again while it grows. It ends at a line break or a blank where there
  // is one, so a very long line shows broken there until its block is finished.
  static constexpr std::size_t kTailChunkBytes = 2048;
  // The longest run with no blank or line break in one piece. Such a run wraps only between characters, where
  // Pango shapes the rest of the run again for every line: a piece's layout grows with the square of the run.
  static constexpr std::size_t kTailUnbrokenRunBytes = 256;
  // The narrowest a block or a piece asks to be. Without a width in characters a wrapped label finds its minimum
  // by laying its text out at width zero, a line for every character, several times a frame: most of the work of
  // a frame that finishes blocks or grows the tail.
  static constexpr int kMinimumWidthChars = 10;

  explicit ChatMarkdownBody(CitationHandler onCitation = {}, bool streaming = false);

  void setMarkdown(std::string_view markdown);
  // Drawn on the user's bubble (the primary colour) rather than on a surface.
  void setOnUserBubble(bool onUserBubble);

  // The finished blocks (all of them unless streaming).
  [[nodiscard]] const std::vector<Gtk::Label*>& blockLabels() const { return labels_; }
  // The unfinished last block while streaming, in pieces, and the markdown each piece shows; empty while there is
  // none.
  [[nodiscard]] const std::vector<Gtk::Label*>& streamingTail() const { return tailChunks_; }
  [[nodiscard]] const std::vector<std::string>& streamingTailSources() const { return tailSources_; }
  // Markdown parses of whole blocks since the view was made.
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
  // The unfinished last block, at `offset` in text_, in the tail; `grown` when text_ only grew since the last show.
  void showTail(std::string_view part, std::size_t offset, bool grown);
  void showTailChunk(std::size_t index, std::string_view source);
  void renderTailChunk(std::size_t index);
  void dropTail();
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
  bool streaming_ = false;
  Gtk::Box* tail_ = nullptr;
  std::vector<Gtk::Label*> tailChunks_;
  std::vector<std::string> tailSources_;
  bool tailIsCode_ = false;
  // Where the tail's block starts in text_, how many of its bytes the tail shows, and where its last piece starts.
  std::size_t tailOffset_ = 0;
  std::size_t tailBytes_ = 0;
  std::size_t lastChunkStart_ = 0;
  bool onUserBubble_ = false;
  Color primary_;
  Color onPrimary_;
  Color assistantCode_;
};

}  // namespace tessarel
