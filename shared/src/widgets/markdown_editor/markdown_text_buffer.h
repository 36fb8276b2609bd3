#pragma once

#include <gtkmm/textbuffer.h>

namespace tessarel {

// The text buffer of the rich Markdown editor. What the user does to its text (typing, pasting, deleting, dropping,
// tagging) is not done here but handed to the edit handler, which turns it into a transaction of the document;
// the buffer changes only inside a Mirroring scope, when the view mirrors the document's steps. So the document
// is the one source and the buffer a copy that never drifts from it. Main loop only.
class MarkdownTextBuffer : public Gtk::TextBuffer {
 public:
  class EditHandler {
   public:
    virtual ~EditHandler() = default;
    // The user asked to insert `text` at `at`; the handler leaves `at` valid, at the end of what it inserted.
    virtual void userInserted(Gtk::TextIter& at, const Glib::ustring& text) = 0;
    // The user asked to delete from `start` to `end`; the handler leaves both valid, where the deletion was.
    virtual void userErased(Gtk::TextIter& start, Gtk::TextIter& end) = 0;
    virtual void userActionBegan() = 0;
    virtual void userActionEnded() = 0;
  };

  // Changes made while one lives are the document's own.
  class Mirroring {
   public:
    explicit Mirroring(MarkdownTextBuffer& buffer) : buffer_(buffer) { ++buffer_.mirroring_; }
    ~Mirroring() { --buffer_.mirroring_; }
    Mirroring(const Mirroring&) = delete;
    Mirroring& operator=(const Mirroring&) = delete;

   private:
    MarkdownTextBuffer& buffer_;
  };

  [[nodiscard]] static Glib::RefPtr<MarkdownTextBuffer> create();

  // Null: the user's edits are dropped (the document is gone).
  void setEditHandler(EditHandler* handler) { handler_ = handler; }
  [[nodiscard]] bool mirroring() const { return mirroring_ > 0; }

 protected:
  MarkdownTextBuffer() = default;

  void on_insert(const iterator& pos, const Glib::ustring& text, int bytes) override;
  void on_erase(const iterator& start, const iterator& end) override;
  void on_insert_child_anchor(const iterator& pos, const Glib::RefPtr<ChildAnchor>& anchor) override;
  void on_insert_pixbuf(const iterator& pos, const Glib::RefPtr<Gdk::Pixbuf>& pixbuf) override;
  void on_apply_tag(const Glib::RefPtr<Tag>& tag, const iterator& start, const iterator& end) override;
  void on_remove_tag(const Glib::RefPtr<Tag>& tag, const iterator& start, const iterator& end) override;
  void on_begin_user_action() override;
  void on_end_user_action() override;

 private:
  EditHandler* handler_ = nullptr;
  int mirroring_ = 0;
};

}  // namespace tessarel
