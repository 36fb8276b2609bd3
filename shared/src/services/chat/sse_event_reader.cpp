#include "shared/src/services/chat/sse_event_reader.h"

#include <glib.h>

#include "platform/json/format_error.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

// The length of the sequence a lead byte starts; 0 for a byte that cannot lead one.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether `rest` (the bytes from a failed validation to the end) is the unfinished start of one character.
bool isUnfinishedCharacter(std::string_view rest) {
  const std::size_t length = sequenceLength(static_cast<unsigned char>(rest.front()));
  if (length <= rest.size()) return false;
  for (std::size_t i = 1; i < rest.size(); ++i) {
    if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) return false;
  }
  return true;
}

// The value of a field line: what follows the colon, without one leading space.
std::string_view fieldValue(std::string_view line, std::size_t nameLength) {
  std::string_view value = line.substr(nameLength + 1);
  if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  return value;
}

}  // namespace

std::size_t utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++units;
    if (byte >= 0xF0) ++units;
  }
  return units;
}

void SseLineReader::append(std::string_view chunk) {
  // Drop the lines already given out before growing the buffer.
  if (next_ > 0) {
    buffer_.erase(0, next_);
    validated_ -= next_;
    next_ = 0;
  }
  buffer_.append(chunk);
  const char* start = buffer_.data() + validated_;
  const gssize length = static_cast<gssize>(buffer_.size() - validated_);
  const char* end = nullptr;
  if (g_utf8_validate_len(start, static_cast<gsize>(length), &end)) {
    validated_ = buffer_.size();
    return;
  }
  validated_ = static_cast<std::size_t>(end - buffer_.data());
  if (!isUnfinishedCharacter(std::string_view(buffer_).substr(validated_))) {
    throw FormatError("The event stream is not valid UTF-8");
  }
}

std::optional<std::string_view> SseLineReader::nextLine() {
  if (skipLineFeed_ && next_ < validated_) {
    skipLineFeed_ = false;
    if (buffer_[next_] == '\n') ++next_;
  }
  const std::string_view text(buffer_.data() + next_, validated_ - next_);
  const std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos) return std::nullopt;
  skipLineFeed_ = text[end] == '\r';
  next_ += end + 1;
  return text.substr(0, end);
}

void SseLineReader::clear() {
  buffer_.clear();
  validated_ = 0;
  next_ = 0;
  skipLineFeed_ = false;
}

std::optional<SseEvent> SseEventBuilder::addLine(std::string_view line) {
  if (line.empty()) {
    std::optional<SseEvent> event;
    if (!type_.empty() && !data_.empty())
      event = SseEvent{std::move(type_), std::move(data_), std::move(id_), sequence_};
    clear();
    return event;
  }
  if (line.starts_with("event:")) {
    type_ = fieldValue(line, 5);
  } else if (line.starts_with("data:")) {
    const std::string_view value = fieldValue(line, 4);
    if (!data_.empty()) {
      data_ += '\n';
      ++dataUnits_;
    }
    data_ += value;
    dataUnits_ += utf16Length(value);
    if (dataUnits_ > kMaxDataUnits) throw SseProtocolViolation("event exceeds 1048576 bytes");
  } else if (line.starts_with("id:")) {
    const std::string_view value = fieldValue(line, 2);
    if (value.find('\0') != std::string_view::npos) return std::nullopt;
    id_ = std::string(value);
    std::string_view number = value;
    if (number.starts_with("v2:")) number.remove_prefix(3);
    if (const auto parsed = parseDecimalInt(number); parsed && *parsed > 0) sequence_ = *parsed;
  }
  return std::nullopt;
}

void SseEventBuilder::clear() {
  type_.clear();
  data_.clear();
  dataUnits_ = 0;
  id_.reset();
  sequence_ = 0;
}

}  // namespace tessarel
