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

// Splits strict UTF-8 text into lines ended by LF, CR LF or CR, without the line end. A CR ending one chunk and an LF
// starting the next are one line end; a multi-byte character may be split across chunks; U+0000 is a character like
// any other, which only the line holding it has to judge. Each byte is looked at once however long its line grows, so
// a chunk costs in proportion to its own size; the caller bounds the unfinished line (see
// SseEventBuilder::checkUnfinishedLine).
class SseLineReader {
 public:
  // Takes the next chunk.
  void append(std::string_view chunk);
  // The next complete line, valid until the next call; none when the text so far ends inside a line. Throws
  // FormatError once every line before bytes that are no UTF-8 has been given out (the reader is then unusable until
  // clear()).
  [[nodiscard]] std::optional<std::string_view> nextLine();
  // The line being read, as far as it has come, and its length in UTF-16 code units; valid until the next call,
  // once nextLine() has answered none.
  [[nodiscard]] std::string_view unfinishedLine() const;
  [[nodiscard]] std::size_t unfinishedUnits() const { return unfinishedUnits_; }
  // The bytes held: what has not been given out as a line yet.
  [[nodiscard]] std::size_t heldBytes() const { return buffer_.size() - next_; }
  // Forgets everything held, and releases its memory.
  void clear();

 private:
  std::string buffer_;
  std::size_t validated_ = 0;             // bytes of buffer_ known to be whole UTF-8 characters
  std::optional<std::size_t> invalidAt_;  // the first byte that is no UTF-8
  std::size_t next_ = 0;                  // start of the first line not yet given out
  std::size_t scanned_ = 0;               // from next_ up to here there is no line end
  std::size_t unfinishedUnits_ = 0;       // UTF-16 units from next_ to scanned_
  bool skipLineFeed_ = false;             // the last line ended with CR
};

// One complete event: a name and data; the id as sent and its number ("v2:" stripped; 0 when none).
struct SseEvent {
  std::string type;
  std::string data;
  std::optional<std::string> id;
  std::int64_t sequence = 0;
};

// Assembles events from "event:", "data:" and "id:" lines; comments (":"), "retry:" and other fields are ignored.
// An event is complete at an empty line when it has both a name and data; either alone is dropped there. An "id:"
// line holding U+0000 is ignored.
class SseEventBuilder {
 public:
  // The most data one event may carry, in UTF-16 code units (newlines between data lines included), and the most
  // any other line may hold.
  static constexpr std::size_t kMaxDataUnits = 1048576;
  static constexpr std::size_t kMaxLineUnits = kMaxDataUnits;

  // The event the line completes, if any. Throws SseProtocolViolation "event exceeds 1048576 bytes" when the data
  // grows past its limit, "line exceeds 1048576 bytes" for another line past its own.
  [[nodiscard]] std::optional<SseEvent> addLine(std::string_view line);
  // The same limits for the line being read (SseLineReader::unfinishedLine), so that a line that never ends is
  // refused as soon as it is too long rather than held: throws SseProtocolViolation as addLine would.
  void checkUnfinishedLine(std::string_view lineSoFar, std::size_t unitsSoFar) const;
  // Forgets the event being built.
  void clear();

  // The event being built, for the reports of a broken one.
  [[nodiscard]] const std::string& pendingType() const { return type_; }
  [[nodiscard]] std::size_t pendingDataUnits() const { return dataUnits_; }

 private:
  // The event's data units with a data line of `valueUnits` more.
  [[nodiscard]] std::size_t dataUnitsWith(std::size_t valueUnits) const;

  std::string type_;
  std::string data_;
  std::size_t dataUnits_ = 0;
  std::optional<std::string> id_;
  std::int64_t sequence_ = 0;
};

// The UTF-16 length of UTF-8 text.
[[nodiscard]] std::size_t utf16Length(std::string_view text);

}  // namespace tessarel
