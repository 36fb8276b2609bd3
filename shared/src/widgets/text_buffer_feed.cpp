#include "shared/src/widgets/text_buffer_feed.h"

#include <glib.h>

#include <utility>

#include "platform/async/owned_work.h"

namespace tessarel {
namespace {

bool startsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// Where a piece of at most `limit` bytes of `text` may end: never inside a UTF-8 sequence, so 0 when the first
// character is longer than `limit`.
std::size_t cutPoint(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t at = limit;
  while (at > 0 && !startsCharacter(text[at])) --at;
  return at;
}

// The longest UTF-8 sequence.
constexpr std::size_t kMaxCharacterBytes = 4;

// A break that the feed may give a line past its length: soon after, at a blank, else wherever it is.
constexpr std::size_t kBlankSearchCharacters = 1024;

}  // namespace

void TextFeed::add(std::string_view text, const std::vector<std::string>& tags) {
  if (text.empty()) return;
  auto [known, added] = known_.try_emplace(tags, static_cast<std::uint32_t>(tagSets.size()));
  if (added) tagSets.push_back(tags);
  const std::uint32_t set = known->second;
  while (!text.empty()) {
    if (!pieces.empty() && pieces.back().child < 0 && pieces.back().tagSet == set &&
        pieces.back().text.size() < kMaxPieceBytes) {
      // The room left may be shorter than the next character, which then starts a piece of its own.
      if (const std::size_t taken = cutPoint(text, kMaxPieceBytes - pieces.back().text.size()); taken > 0) {
        pieces.back().text.append(text.substr(0, taken));
        text.remove_prefix(taken);
        continue;
      }
    }
    const std::size_t taken = cutPoint(text, kMaxPieceBytes);
    pieces.push_back({std::string(text.substr(0, taken)), set, -1});
    text.remove_prefix(taken);
  }
}

void TextFeed::addChild(std::int32_t child) { pieces.push_back({{}, 0, child}); }

TextBufferFeed::TextBufferFeed(Gtk::TextView& view, TextFeed feed, TagLookup tags, ChildBuilder children,
                               std::function<void()> onDone)
    : view_(view),
      feed_(std::move(feed)),
      lookup_(std::move(tags)),
      children_(std::move(children)),
      onDone_(std::move(onDone)) {
  for (const std::vector<std::string>& names : feed_.tagSets) {
    std::vector<Glib::RefPtr<Gtk::TextTag>>& set = tags_.emplace_back();
    for (const std::string& name : names) {
      if (Glib::RefPtr<Gtk::TextTag> tag = lookup_ ? lookup_(name) : Glib::RefPtr<Gtk::TextTag>()) set.push_back(tag);
    }
  }
  platform::runLater(scope_, [this] { leadInStep(); });
}

void TextBufferFeed::finish() {
  while (!done()) insertNext();
  scope_.cancel();
  finished();
}

void TextBufferFeed::leadInStep() {
  // Checked before the step rather than after it: by this turn the toolkit has laid out what the last step put in.
  if (leadInBytes_ >= kMaxLeadInBytes || (leadInBytes_ > 0 && textReachesBelowView())) {
    leadingIn_ = false;
    slice();
    return;
  }
  const std::size_t stepEnd = leadInBytes_ + kLeadInStepBytes;
  while (!done() && leadInBytes_ < stepEnd) insertNext(stepEnd - leadInBytes_);
  if (done()) {
    finished();
    return;
  }
  platform::runLater(scope_, [this] { leadInStep(); });
}

bool TextBufferFeed::textReachesBelowView() const {
  Gdk::Rectangle visible;
  view_.get_visible_rect(visible);
  Gdk::Rectangle end;
  view_.get_iter_location(view_.get_buffer()->end(), end);
  return end.get_y() >= visible.get_y() + visible.get_height();
}

void TextBufferFeed::slice() {
  const std::int64_t start = g_get_monotonic_time();
  while (!done() && g_get_monotonic_time() - start < kSliceTimeMicroseconds) insertNext();
  if (!done()) {
    platform::runLater(scope_, [this] { slice(); });
    return;
  }
  finished();
}

void TextBufferFeed::finished() {
  // The buffer holds the text now: the pieces would only double it.
  next_ = 0;
  feed_.pieces = {};
  if (std::function<void()> onDone = std::exchange(onDone_, {})) onDone();
}

void TextBufferFeed::insertNext(std::size_t limit) {
  TextFeed::Piece& piece = feed_.pieces[next_];
  if (piece.child >= 0) {
    ++next_;
    // A child widget may be as long as a step's text.
    if (leadingIn_) leadInBytes_ += kLeadInStepBytes;
    Gtk::Widget* child = children_ ? children_(piece.child) : nullptr;
    if (!child) return;
    const Glib::RefPtr<Gtk::TextBuffer> buffer = view_.get_buffer();
    view_.add_child_at_anchor(*child, buffer->create_child_anchor(buffer->end()));
    child->show_all();
    return;
  }
  const std::string_view rest = std::string_view(piece.text).substr(nextOffset_);
  // A step may pass its bound by the rest of one character.
  std::size_t taken = cutPoint(rest, limit);
  if (taken == 0) taken = cutPoint(rest, kMaxCharacterBytes);
  insertText(rest.substr(0, taken), tags_[piece.tagSet]);
  if (leadingIn_) leadInBytes_ += taken;
  nextOffset_ += taken;
  if (nextOffset_ < piece.text.size()) return;
  // Freed as it goes in, inside the slice's time, rather than all at once at the end.
  std::string().swap(piece.text);
  nextOffset_ = 0;
  ++next_;
}

void TextBufferFeed::insertText(std::string_view text, const std::vector<Glib::RefPtr<Gtk::TextTag>>& tags) {
  const Glib::RefPtr<Gtk::TextBuffer> buffer = view_.get_buffer();
  std::size_t written = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char byte = text[at];
    if (byte == '\n') {
      lineCharacters_ = 0;
      continue;
    }
    if (!startsCharacter(byte)) continue;
    ++lineCharacters_;
    const bool blank = byte == ' ' || byte == '\t';
    if (lineCharacters_ < kMaxLineCharacters ||
        (!blank && lineCharacters_ < kMaxLineCharacters + kBlankSearchCharacters)) {
      continue;
    }
    // Break before this character; a blank goes, as a wrapped line would not show it either.
    constexpr std::string_view kBreak = "\n";
    buffer->insert_with_tags(buffer->end(), text.data() + written, text.data() + at, tags);
    buffer->insert_with_tags(buffer->end(), kBreak.data(), kBreak.data() + kBreak.size(), tags);
    written = blank ? at + 1 : at;
    lineCharacters_ = blank ? 0 : 1;
  }
  if (written < text.size())
    buffer->insert_with_tags(buffer->end(), text.data() + written, text.data() + text.size(), tags);
}

}  // namespace tessarel
