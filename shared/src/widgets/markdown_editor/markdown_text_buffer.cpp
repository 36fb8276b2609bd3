#include "shared/src/widgets/markdown_editor/markdown_text_buffer.h"

namespace tessarel {

Glib::RefPtr<MarkdownTextBuffer> MarkdownTextBuffer::create() {
  return Glib::RefPtr<MarkdownTextBuffer>(new MarkdownTextBuffer());
}

// The toolkit passes its own iterators by reference and reads them again after the signal (the default handler
// "revalidates" them), so the handler writes the places back through them.
void MarkdownTextBuffer::on_insert(const iterator& pos, const Glib::ustring& text, int bytes) {
  if (mirroring()) {
    Gtk::TextBuffer::on_insert(pos, text, bytes);
    return;
  }
  if (handler_) handler_->userInserted(const_cast<iterator&>(pos), text);
}

void MarkdownTextBuffer::on_erase(const iterator& start, const iterator& end) {
  if (mirroring()) {
    Gtk::TextBuffer::on_erase(start, end);
    return;
  }
  if (handler_) handler_->userErased(const_cast<iterator&>(start), const_cast<iterator&>(end));
}

void MarkdownTextBuffer::on_insert_child_anchor(const iterator& pos, const Glib::RefPtr<ChildAnchor>& anchor) {
  if (mirroring()) Gtk::TextBuffer::on_insert_child_anchor(pos, anchor);
}

void MarkdownTextBuffer::on_insert_pixbuf(const iterator& pos, const Glib::RefPtr<Gdk::Pixbuf>& pixbuf) {
  if (mirroring()) Gtk::TextBuffer::on_insert_pixbuf(pos, pixbuf);
}

// Tags are the document's marks: a paste of tagged text takes the marks the document gives it.
void MarkdownTextBuffer::on_apply_tag(const Glib::RefPtr<Tag>& tag, const iterator& start, const iterator& end) {
  if (mirroring()) Gtk::TextBuffer::on_apply_tag(tag, start, end);
}

void MarkdownTextBuffer::on_remove_tag(const Glib::RefPtr<Tag>& tag, const iterator& start, const iterator& end) {
  if (mirroring()) Gtk::TextBuffer::on_remove_tag(tag, start, end);
}

void MarkdownTextBuffer::on_begin_user_action() {
  Gtk::TextBuffer::on_begin_user_action();
  if (handler_) handler_->userActionBegan();
}

void MarkdownTextBuffer::on_end_user_action() {
  Gtk::TextBuffer::on_end_user_action();
  if (handler_) handler_->userActionEnded();
}

}  // namespace tessarel
