#pragma once

#include <gtkmm/cssprovider.h>
#include <gtkmm/textview.h>

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "shared/src/widgets/markdown_document/editor_state.h"
#include "shared/src/widgets/markdown_editor/markdown_editor_look.h"
#include "shared/src/widgets/markdown_editor/markdown_text_buffer.h"

namespace tessarel {

// The text view of the rich Markdown editor: a copy of the document in its buffer, one line per block (and one
// empty line after the last, which only takes the caret). Each transaction of the document is applied to the
// buffer step by step: tags for marks and block types, a child anchor for each divider, image and table; list
// markers, to-do boxes (which a click ticks) and quote bars are drawn beside their lines, as a box widget per to-do
// item made a long document take seconds to show. What the user does to the text goes
// to the document as a transaction first (MarkdownTextBuffer), and so do the keys the component owns: Ctrl+B, I
// and U, undo (Ctrl+Z) and redo (Ctrl+Shift+Z, Ctrl+Y), Enter, and Backspace at a block's start. Main loop only;
// the view observes the state until either goes.
class MarkdownTextView : public Gtk::TextView, private EditorStateObserver, private MarkdownTextBuffer::EditHandler {
 public:
  explicit MarkdownTextView(EditorState& state);
  ~MarkdownTextView() override;
  MarkdownTextView(const MarkdownTextView&) = delete;
  MarkdownTextView& operator=(const MarkdownTextView&) = delete;

  // Null once the state went.
  [[nodiscard]] EditorState* state() { return state_; }
  void setLook(const MarkdownEditorLook& look);
  // Editable or not: a read-only view changes nothing, not even a to-do box.
  void setEditorEditable(bool editable);

  // After every transaction and change of the selection.
  [[nodiscard]] sigc::signal<void()>& signalStateChanged() { return stateChanged_; }

  // Where a place of the document is in the buffer, and the other way round.
  [[nodiscard]] Gtk::TextIter iterAt(Position position) const;
  [[nodiscard]] Position positionAt(const Gtk::TextIter& iter) const;
  // The number a numbered item shows: its own number, else one more than the item before it in its list.
  [[nodiscard]] int displayNumber(int block) const;
  // Where a to-do item's box is drawn, in the view's coordinates; none for other blocks.
  [[nodiscard]] std::optional<Gdk::Rectangle> todoBox(int block) const;

 protected:
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* event) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  // The shape of a block as the buffer shows it, kept in step with the buffer.
  struct Line {
    BlockType type = BlockType::paragraph;
    int depth = 0;
    int level = 1;
    bool checked = false;
    std::optional<int> number;
  };

  void transactionApplied(const AppliedTransaction& transaction) override;
  void selectionChanged() override;
  void editorStateDisposed() override;
  void userInserted(Gtk::TextIter& at, const Glib::ustring& text) override;
  void userErased(Gtk::TextIter& start, Gtk::TextIter& end) override;
  void userActionBegan() override;
  void userActionEnded() override;

  void applyStep(const EditStep& step);
  void insertLines(int index, const std::vector<Block>& blocks);
  void deleteLines(int index, int count);
  void replaceText(const ReplaceTextStep& step);
  void replaceLine(int index, const Block& before, const Block& after);
  // Puts the line's content (its anchor and text, without the line break) at `at`; gives the end.
  Gtk::TextIter insertContent(Gtk::TextIter at, const Block& block);
  void tagMarks(int line, int from, const Delta& delta);
  void tagMarks(const Gtk::TextIter& from, const Delta& delta);
  void attachAnchor(int line, const Block& block);
  void attachVisibleAtoms();
  void listenToBuffer();
  void scheduleAtoms();

  [[nodiscard]] static Line lineOf(const Block& block);
  // What a line's tag stands for.
  struct LineStyle {
    BlockType type;
    int level;
    int depth;
    bool checked;
    friend auto operator<=>(const LineStyle&, const LineStyle&) = default;
  };
  [[nodiscard]] Glib::RefPtr<Gtk::TextTag> lineTag(const Line& line);
  [[nodiscard]] Glib::RefPtr<Gtk::TextTag> markTag(const InlineMarks& marks);
  void styleLineTag(const Glib::RefPtr<Gtk::TextTag>& tag, const LineStyle& style);
  void styleMarkTag(const Glib::RefPtr<Gtk::TextTag>& tag, unsigned mask);
  void tagLine(int index, const Line& line);
  void untagLine(int index, const Line& line);
  [[nodiscard]] Gtk::TextIter lineStart(int index) const;
  [[nodiscard]] Gtk::TextIter nextLineStart(int index) const;
  void restyleTags();
  void resizeAtoms();

  void placeSelection();
  void followBufferSelection();
  void drawMarkers(const Cairo::RefPtr<Cairo::Context>& cr);
  [[nodiscard]] Gdk::Rectangle firstTextLine(const Gtk::TextIter& iter, const Line& line) const;
  [[nodiscard]] const Glib::RefPtr<Pango::Layout>& markerLayout(const std::string& marker);

  EditorState* state_;
  Glib::RefPtr<MarkdownTextBuffer> buffer_;
  std::vector<Line> lines_;
  MarkdownEditorLook look_;
  bool editable_ = true;
  bool placingSelection_ = false;
  bool followingBuffer_ = false;
  mutable std::vector<int> numbers_;  // display numbers, rebuilt after the blocks changed
  mutable bool numbersStale_ = true;
  int atomWidth_ = -1;
  sigc::signal<void()> stateChanged_;
  Glib::RefPtr<Gtk::CssProvider> css_;
  sigc::connection scrolled_;
  sigc::connection markSet_;
  int bodyLineHeight_ = 17;
  std::map<std::string, Glib::RefPtr<Pango::Layout>> markers_;
  bool atomsScheduled_ = false;
  platform::CancellationScope scope_;

  std::map<LineStyle, Glib::RefPtr<Gtk::TextTag>> lineTags_;
  std::array<Glib::RefPtr<Gtk::TextTag>, 64> markTags_;
};

}  // namespace tessarel
