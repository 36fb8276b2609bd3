#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtkmm/textview.h>

#include "platform/async/cancellation_scope.h"

namespace tessarel {

// What a read-only text view will show, built without the toolkit (on a worker, for a long document): runs of text
// under sets of tag names, and the places of child widgets. Text is kept in pieces of at most kMaxPieceBytes, so
// that putting one in never takes long.
struct TextFeed {
  static constexpr std::size_t kMaxPieceBytes = 16 * 1024;

  struct Piece {
    std::string text;
    std::uint32_t tagSet = 0;
    // At least 0: no text but the place of the owner's child widget of that number.
    std::int32_t child = -1;
  };

  std::vector<std::vector<std::string>> tagSets;
  std::vector<Piece> pieces;

  // Appends `text` under `tags` (names of the buffer's tag table), joined to the last piece when that has the same
  // tags and room.
  void add(std::string_view text, const std::vector<std::string>& tags);
  // Appends the place of child widget `child`.
  void addChild(std::int32_t child);
  [[nodiscard]] bool empty() const { return pieces.empty(); }

 private:
  std::map<std::vector<std::string>, std::uint32_t> known_;
};

// Puts a TextFeed at the end of a text view's buffer a slice at a time, at idle turns of the main loop, each slice
// at most kSliceTime long, so that a long document never holds the loop: the view shows the first slice at once and
// stays responsive while the rest goes in. A line is broken after kMaxLineCharacters characters (at a blank when
// there is one soon after), as the toolkit lays out a whole line at once and a line of millions of characters
// would hold the loop for seconds on every layout. Main loop only; destroying the feed stops it where it is.
//
// Until the text reaches below the visible part of the view, it goes in steps of kLeadInStepBytes instead: while
// the laid-out text is shorter than the view, the toolkit draws every line that is not laid out yet (GTK 3's text
// layout takes a line of unknown height for one of none), so a frame after a timed slice would lay out and draw
// all of that slice's lines, hundreds of them. At most kMaxLeadInBytes go in so, for a view that is never filled.
class TextBufferFeed {
 public:
  static constexpr std::int64_t kSliceTimeMicroseconds = 8'000;
  static constexpr std::size_t kMaxLineCharacters = 16'384;
  static constexpr std::size_t kLeadInStepBytes = 2'048;
  static constexpr std::size_t kMaxLeadInBytes = 64 * 1024;

  // The tag of a name of the feed (null: none); the child widget of a place (a managed widget, or null for none).
  using TagLookup = std::function<Glib::RefPtr<Gtk::TextTag>(const std::string& name)>;
  using ChildBuilder = std::function<Gtk::Widget*(std::int32_t child)>;

  // Starts at the next idle turn; `onDone` runs once all of `feed` is in. The view must outlive the feed.
  TextBufferFeed(Gtk::TextView& view, TextFeed feed, TagLookup tags, ChildBuilder children,
                 std::function<void()> onDone = {});
  TextBufferFeed(const TextBufferFeed&) = delete;
  TextBufferFeed& operator=(const TextBufferFeed&) = delete;

  // Puts the rest in now, for a short text that should show within the turn that set it.
  void finish();
  [[nodiscard]] bool done() const { return next_ >= feed_.pieces.size(); }

 private:
  void slice();
  void leadInStep();
  [[nodiscard]] bool textReachesBelowView() const;
  void finished();
  // Puts in the rest of the next piece, or at most `limit` bytes of its text, and moves on once all of it is in.
  void insertNext(std::size_t limit = std::string::npos);
  void insertText(std::string_view text, const std::vector<Glib::RefPtr<Gtk::TextTag>>& tags);

  Gtk::TextView& view_;
  TextFeed feed_;
  TagLookup lookup_;
  ChildBuilder children_;
  std::function<void()> onDone_;
  std::vector<std::vector<Glib::RefPtr<Gtk::TextTag>>> tags_;
  std::size_t next_ = 0;
  // Bytes of the next piece's text already in.
  std::size_t nextOffset_ = 0;
  std::size_t leadInBytes_ = 0;
  bool leadingIn_ = true;
  std::size_t lineCharacters_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
