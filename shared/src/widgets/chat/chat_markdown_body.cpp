#include "shared/src/widgets/chat/chat_markdown_body.h"

#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <pango/pango.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/state/chat_link_target.h"
#include "shared/src/widgets/chat/state/chat_markdown_blocks.h"
#include "shared/src/widgets/external_url.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

bool startsAsCode(std::string_view block) {
  const std::size_t start = block.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  return start >= 4 || block.substr(start).starts_with("```") || block.substr(start).starts_with("~~~");
}

bool startsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// Where the first piece of `text` (longer than `limit`) ends, and where the next one starts: after its last line
// break within the limit, else after its last blank, which goes, else before the character at the limit.
std::pair<std::size_t, std::size_t> chunkEnd(std::string_view text, std::size_t limit) {
  const std::string_view head = text.substr(0, limit + 1);
  if (const std::size_t newline = head.rfind('\n'); newline != std::string_view::npos && newline > 0) {
    return {newline, newline + 1};
  }
  if (const std::size_t blank = head.find_last_of(" \t"); blank != std::string_view::npos && blank > 0) {
    return {blank, blank + 1};
  }
  std::size_t at = limit;
  while (at > 0 && !startsCharacter(text[at])) --at;
  return {at, at};
}

// Where the first piece of the tail's `text` ends and the next one starts, or nothing while it is one piece. A run
// with no blank or line break longer than `runLimit` starts a piece of its own (the blank before it goes) and is cut
// before the character at the limit; otherwise a text longer than `limit` is cut as chunkEnd does.
std::optional<std::pair<std::size_t, std::size_t>> tailPieceCut(std::string_view text, std::size_t limit,
                                                                std::size_t runLimit) {
  const std::size_t scanned = std::min(text.size(), limit + 1);
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < scanned; ++i) {
    const char byte = text[i];
    if (byte == ' ' || byte == '\t' || byte == '\n') {
      runStart = i + 1;
    } else if (i - runStart >= runLimit && startsCharacter(byte)) {
      if (runStart > 1) return std::pair{runStart - 1, runStart};
      return std::pair{i, i};
    }
  }
  if (text.size() <= limit) return std::nullopt;
  return chunkEnd(text, limit);
}

// Pango markup (escaped text with tags) as the text it shows.
std::string plainTextOf(const std::string& markup) {
  char* text = nullptr;
  if (!pango_parse_markup(markup.c_str(), -1, 0, nullptr, &text, nullptr, nullptr)) return {};
  std::string plain(text);
  g_free(text);
  return plain;
}

// The text of the first link of `markup` whose target is `target`. One pass over the markup with plain searches:
// agent text may carry links of any length, which a backtracking pattern would follow into deep recursion.
std::optional<std::string> linkTextFor(const std::string& markup, const std::string& target) {
  constexpr std::string_view kOpen = "<a href=\"";
  constexpr std::string_view kClose = "</a>";
  std::size_t at = markup.find(kOpen);
  while (at != std::string::npos) {
    const std::size_t targetStart = at + kOpen.size();
    const std::size_t targetEnd = markup.find('"', targetStart);
    const std::size_t textStart = targetEnd == std::string::npos ? targetEnd : markup.find('>', targetEnd);
    const std::size_t textEnd = textStart == std::string::npos ? textStart : markup.find(kClose, textStart);
    if (textEnd == std::string::npos) break;
    if (plainTextOf("<span>" + markup.substr(targetStart, targetEnd - targetStart) + "</span>") == target) {
      return plainTextOf(markup.substr(textStart + 1, textEnd - textStart - 1));
    }
    at = markup.find(kOpen, textEnd + kClose.size());
  }
  return std::nullopt;
}

}  // namespace

ChatMarkdownBody::ChatMarkdownBody(CitationHandler onCitation, bool streaming)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6), onCitation_(std::move(onCitation)), streaming_(streaming) {
  get_style_context()->add_class("chat_markdown_body");
  followScreenTheme(*this, [this](const ThemeData& theme) {
    primary_ = theme.colorScheme.primary;
    onPrimary_ = theme.colorScheme.onPrimary;
    assistantCode_ = agentUiColors(theme).inlineCodeBackground.over(theme.colorScheme.surface);
    applyColours();
  });
}

void ChatMarkdownBody::setOnUserBubble(bool onUserBubble) {
  if (onUserBubble == onUserBubble_) return;
  onUserBubble_ = onUserBubble;
  applyColours();
}

void ChatMarkdownBody::applyColours() {
  // On the user's bubble the text reads on the primary colour: links in the colour on it, code on a tint of that.
  const Color link = (onUserBubble_ ? onPrimary_ : primary_).withOpacity(1);
  const Color code = (onUserBubble_ ? onPrimary_.withOpacity(0.2).over(primary_) : assistantCode_).withOpacity(1);
  if (link == style_.linkColor && code == style_.codeBackground) return;
  style_.linkColor = link;
  style_.codeBackground = code;
  for (Block& block : blocks_) render(block);
  for (std::size_t i = 0; i < tailChunks_.size(); ++i) renderTailChunk(i);
}

void ChatMarkdownBody::setMarkdown(std::string_view markdown) {
  // A text that only grew keeps every block but its last: only that one is split and compared again.
  std::size_t from = 0;
  std::size_t offset = 0;
  const bool grown = markdown.starts_with(text_);
  if (grown && !blocks_.empty()) {
    from = blocks_.size() - 1;
    offset = blocks_.back().offset;
  } else if (grown && tail_) {
    offset = tailOffset_;
  }
  text_.assign(markdown);
  const std::string_view rest = std::string_view(text_).substr(offset);
  const std::vector<std::string_view> parts = splitMarkdownBlocks(rest);
  // While streaming the last block is unfinished: it is no block yet but the tail.
  const std::size_t finished = streaming_ && !parts.empty() ? parts.size() - 1 : parts.size();
  if (streaming_ && parts.empty()) dropTail();
  if (streaming_ && !parts.empty()) {
    showTail(parts.back(), offset + static_cast<std::size_t>(parts.back().data() - rest.data()), grown);
  }
  const std::size_t count = from + finished;
  while (blocks_.size() > count) {
    dropLastBlock();
  }
  for (std::size_t i = from; i < count; ++i) {
    const std::string_view part = parts[i - from];
    const std::size_t partOffset = offset + static_cast<std::size_t>(part.data() - rest.data());
    const bool isCode = startsAsCode(part);
    if (i < blocks_.size() && blocks_[i].isCode != isCode) {
      // A block that became code (or stopped being) is drawn anew, in or out of its frame.
      while (blocks_.size() > i) dropLastBlock();
    }
    if (i < blocks_.size()) {
      blocks_[i].offset = partOffset;
      if (blocks_[i].markdown == part) continue;
    } else {
      blocks_.push_back(makeBlock(isCode));
      blocks_.back().offset = partOffset;
    }
    blocks_[i].markdown.assign(part);
    render(blocks_[i]);
  }
  labels_.clear();
  for (const Block& block : blocks_) labels_.push_back(block.label);
}

ChatMarkdownBody::Block ChatMarkdownBody::makeBlock(bool isCode) {
  Block block{.isCode = isCode};
  block.label = Gtk::make_managed<Gtk::Label>();
  block.label->set_selectable(true);
  block.label->set_line_wrap(true);
  block.label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  block.label->set_xalign(0);
  block.label->set_halign(Gtk::ALIGN_FILL);
  block.label->set_name("chat_markdown_block");
  block.label->set_width_chars(kMinimumWidthChars);
  block.label->signal_activate_link().connect(
      [this, label = block.label](const Glib::ustring& uri) {
        const std::string target = uri;
        dispatchLink(target, linkTextFor(label->get_label(), target).value_or(""));
        return true;
      },
      false);
  block.outer = block.label;
  if (isCode) {
    auto* frame = Gtk::make_managed<Gtk::Frame>();
    frame->get_style_context()->add_class("chat_code_block");
    frame->add(*block.label);
    block.outer = frame;
  }
  if (blocks_.size() % kBlocksPerGroup == 0) {
    auto* group = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, get_spacing());
    pack_start(*group, false, false);
    if (tail_) reorder_child(*tail_, -1);
    group->show();
    groups_.push_back(group);
  }
  groups_.back()->pack_start(*block.outer, false, false);
  block.outer->show_all();
  return block;
}

void ChatMarkdownBody::dropLastBlock() {
  discardChild(*groups_.back(), *blocks_.back().outer);
  blocks_.pop_back();
  if (blocks_.size() % kBlocksPerGroup == 0) {
    discardChild(*this, *groups_.back());
    groups_.pop_back();
  }
}

void ChatMarkdownBody::showTail(std::string_view part, std::size_t offset, bool grown) {
  if (!tail_) {
    tail_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    tail_->set_name("chat_streaming_tail");
    pack_start(*tail_, false, false);
    tail_->show();
  } else if (!grown || offset != tailOffset_ || part.size() < tailBytes_ || startsAsCode(part) != tailIsCode_) {
    // Another block: its first piece takes the first label, which a reply of short blocks keeps.
    while (tailChunks_.size() > 1) {
      discardChild(*tail_, *tailChunks_.back());
      tailChunks_.pop_back();
      tailSources_.pop_back();
    }
    if (!tailSources_.empty()) tailSources_.front().clear();
    lastChunkStart_ = 0;
  }
  tailIsCode_ = startsAsCode(part);
  tailOffset_ = offset;
  tailBytes_ = part.size();
  // A text that only grew at the same start holds what the tail shows as its beginning: the pieces before the last
  // stay as they are.
  const auto addChunk = [this] {
    auto* chunk = Gtk::make_managed<Gtk::Label>();
    chunk->set_selectable(true);
    chunk->set_line_wrap(true);
    chunk->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    chunk->set_xalign(0);
    chunk->set_halign(Gtk::ALIGN_FILL);
    chunk->set_width_chars(kMinimumWidthChars);
    tail_->pack_start(*chunk, false, false);
    chunk->show();
    tailChunks_.push_back(chunk);
    tailSources_.emplace_back();
  };
  if (tailChunks_.empty()) addChunk();
  std::string_view rest = part.substr(lastChunkStart_);
  while (const auto cut = tailPieceCut(rest, kTailChunkBytes, kTailUnbrokenRunBytes)) {
    const auto [end, next] = *cut;
    showTailChunk(tailChunks_.size() - 1, rest.substr(0, end));
    rest.remove_prefix(next);
    lastChunkStart_ += next;
    addChunk();
  }
  showTailChunk(tailChunks_.size() - 1, rest);
}

void ChatMarkdownBody::showTailChunk(std::size_t index, std::string_view source) {
  if (tailSources_[index] == source) return;
  tailSources_[index].assign(source);
  renderTailChunk(index);
}

void ChatMarkdownBody::renderTailChunk(std::size_t index) {
  // A piece of prose reads as markdown at once, a bounded parse of at most one piece a frame; an inline span that
  // a cut or the stream has not closed yet shows as typed until it is. Unfinished code stays literal text.
  if (tailIsCode_) {
    tailChunks_[index]->set_text(tailSources_[index]);
  } else {
    tailChunks_[index]->set_markup(markdownToPangoMarkup(tailSources_[index], style_));
  }
}

void ChatMarkdownBody::dropTail() {
  if (!tail_) return;
  discardChild(*this, *tail_);
  tail_ = nullptr;
  tailChunks_.clear();
  tailSources_.clear();
  lastChunkStart_ = 0;
}

void ChatMarkdownBody::render(Block& block) {
  ++parses_;
  block.label->set_markup(markdownToPangoMarkup(block.markdown, style_));
}

bool ChatMarkdownBody::followLink(std::size_t index, const std::string& target) {
  if (index >= blocks_.size()) return false;
  const std::optional<std::string> text = linkTextFor(blocks_[index].label->get_label(), target);
  if (!text) return false;
  dispatchLink(target, *text);
  return true;
}

void ChatMarkdownBody::dispatchLink(const std::string& target, const std::string& text) {
  switch (chatLinkActionFor(target)) {
    case ChatLinkAction::citation:
      if (onCitation_) onCitation_(target, text);
      break;
    case ChatLinkAction::openExternal:
      (void)openExternalUrl(*this, target);
      break;
    case ChatLinkAction::ignore:
      break;
  }
}

}  // namespace tessarel
