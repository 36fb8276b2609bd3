#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessarel {

// The server-sent events protocol as the agent streams use it, in two steps: SseLineReader turns the body's
// chunks into lines, SseEventBuilder turns lines into events. Both keep what they have not finished across chunks.
// Plain values without I/O; the stream client feeds them on the main loop.

// A stream that broke the protocol; the client drops the connection and reconnects.
class SseProtocolViolation : public std::runtime_error {
 public:
  explicit SseProtocolViolation(const std::string& reason) : std::runtime_error(reason) {}
};

// Splits strict UTF-8 text into lines ended by LF, CR LF or CR, without the line end. A CR ending one chunk and an
// LF starting the next are one line end; a multi-byte character may be split across chunks.
class SseLineReader {
 public:
  // Takes the next chunk. Throws FormatError for bytes that are no UTF-8 (the reader is then unusable until
  // clear()).
  void append(std::string_view chunk);
  // The next complete line, valid until the next call; none when the text so far ends inside a line.
  [[nodiscard]] std::optional<std::string_view> nextLine();
  // Forgets everything held.
  void clear();

 private:
  std::string buffer_;
  std::size_t validated_ = 0;  // bytes of buffer_ known to be whole UTF-8 characters
  std::size_t next_ = 0;       // start of the first line not yet given out
  bool skipLineFeed_ = false;  // the last line ended with CR
};

// One complete event: a name and data; the id as sent and its number ("v2:" stripped; 0 when none).
struct SseEvent {
  std::string type;
  std::string data;
  std::optional<std::string> id;
  std::int64_t sequence = 0;
};

// Assembles events from "event:", "data:" and "id:" lines; comments (":"), "retry:" and other fields are ignored.
// An event is complete at an empty line when it has both a name and data; either alone is dropped there.
class SseEventBuilder {
 public:
  // The most data one event may carry, in UTF-16 code units (newlines between data lines included).
  static constexpr std::size_t kMaxDataUnits = 1048576;

  // The event the line completes, if any. Throws SseProtocolViolation "event exceeds 1048576 bytes" when the data
  // grows past the limit.
  [[nodiscard]] std::optional<SseEvent> addLine(std::string_view line);
  // Forgets the event being built.
  void clear();

  // The event being built, for the reports of a broken one.
  [[nodiscard]] const std::string& pendingType() const { return type_; }
  [[nodiscard]] std::size_t pendingDataUnits() const { return dataUnits_; }

 private:
  std::string type_;
  std::string data_;
  std::size_t dataUnits_ = 0;
  std::optional<std::string> id_;
  std::int64_t sequence_ = 0;
};

// The UTF-16 length of UTF-8 text.
[[nodiscard]] std::size_t utf16Length(std::string_view text);

}  // namespace tessarel
