#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace tessarel {

// A text that grows at its end, as a streamed answer does: copies share one buffer, and appending to the newest
// value extends that buffer in place, so a record that holds one (a session state per streamed token) is copied
// and extended in time that does not grow with the text. Each value sees only its own length of the buffer, so an
// older value never changes; appending to an older value (a branch) copies its text into a new buffer.
//
// A view() is valid until the next append to any value that shares the buffer: take a copy (str()) to keep it
// across events. Main loop only, like the records that hold it.
class SharedText {
 public:
  SharedText() = default;
  SharedText(std::string text)  // NOLINT(google-explicit-constructor): a text reads as its characters
      : buffer_(text.empty() ? nullptr : std::make_shared<std::string>(std::move(text))),
        length_(buffer_ ? buffer_->size() : 0) {}
  SharedText(const char* text) : SharedText(std::string(text)) {}  // NOLINT(google-explicit-constructor)

  [[nodiscard]] std::string_view view() const {
    return buffer_ ? std::string_view(buffer_->data(), length_) : std::string_view();
  }
  [[nodiscard]] std::string str() const { return std::string(view()); }
  [[nodiscard]] std::size_t size() const { return length_; }
  [[nodiscard]] bool empty() const { return length_ == 0; }

  // This text followed by `more`.
  [[nodiscard]] SharedText append(std::string_view more) const {
    if (more.empty()) return *this;
    SharedText next;
    if (buffer_ && buffer_->size() == length_) {
      next.buffer_ = buffer_;
    } else {
      next.buffer_ = std::make_shared<std::string>(view());
    }
    next.buffer_->append(more);
    next.length_ = next.buffer_->size();
    return next;
  }

  // By characters; the same buffer and length needs no comparison.
  friend bool operator==(const SharedText& a, const SharedText& b) {
    if (a.length_ != b.length_) return false;
    return a.buffer_ == b.buffer_ || a.view() == b.view();
  }
  friend bool operator==(const SharedText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const SharedText& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const SharedText& a, const char* b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.view(); }

 private:
  std::shared_ptr<std::string> buffer_;
  std::size_t length_ = 0;
};

}  // namespace tessarel
