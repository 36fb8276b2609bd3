#include "shared/src/services/chat/sse_event_reader.h"

#include <glib.h>

#include <algorithm>
#include <cstring>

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

// The first CR or LF; two memchr runs are much quicker than a search for either byte at each position.
std::size_t lineEndIn(std::string_view text) {
  const auto* lineFeed = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
  const std::size_t before = lineFeed != nullptr ? static_cast<std::size_t>(lineFeed - text.data()) : text.size();
  const auto* carriageReturn = static_cast<const char*>(std::memchr(text.data(), '\r', before));
  if (carriageReturn != nullptr) return static_cast<std::size_t>(carriageReturn - text.data());
  return lineFeed != nullptr ? before : std::string_view::npos;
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
    scanned_ -= next_;
    if (invalidAt_) *invalidAt_ -= next_;
    next_ = 0;
  }
  buffer_.append(chunk);
  if (invalidAt_) return;
  // GLib's validator stops at U+0000 as if the text ended there; past each one it goes on.
  while (validated_ < buffer_.size()) {
    const char* start = buffer_.data() + validated_;
    const char* end = nullptr;
    if (g_utf8_validate_len(start, buffer_.size() - validated_, &end)) {
      validated_ = buffer_.size();
      return;
    }
    validated_ = static_cast<std::size_t>(end - buffer_.data());
    if (*end == '\0') {
      ++validated_;
      continue;
    }
    if (!isUnfinishedCharacter(std::string_view(buffer_).substr(validated_))) invalidAt_ = validated_;
    return;
  }
}

std::optional<std::string_view> SseLineReader::nextLine() {
  if (skipLineFeed_ && next_ < validated_) {
    skipLineFeed_ = false;
    if (buffer_[next_] == '\n') ++next_;
    scanned_ = std::max(scanned_, next_);
  }
  const std::string_view fresh(buffer_.data() + scanned_, validated_ - scanned_);
  const std::size_t end = lineEndIn(fresh);
  if (end == std::string_view::npos) {
    unfinishedUnits_ += utf16Length(fresh);
    scanned_ = validated_;
    if (invalidAt_) throw FormatError("The event stream is not valid UTF-8");
    return std::nullopt;
  }
  const std::size_t lineEnd = scanned_ + end;
  const std::string_view line(buffer_.data() + next_, lineEnd - next_);
  skipLineFeed_ = buffer_[lineEnd] == '\r';
  next_ = lineEnd + 1;
  scanned_ = next_;
  unfinishedUnits_ = 0;
  return line;
}

std::string_view SseLineReader::unfinishedLine() const {
  return std::string_view(buffer_.data() + next_, scanned_ - next_);
}

void SseLineReader::clear() {
  std::string().swap(buffer_);
  validated_ = 0;
  invalidAt_.reset();
  next_ = 0;
  scanned_ = 0;
  unfinishedUnits_ = 0;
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
  if (line.starts_with("data:")) {
    const std::string_view value = fieldValue(line, 4);
    dataUnits_ = dataUnitsWith(utf16Length(value));
    if (!data_.empty()) data_ += '\n';
    data_ += value;
    if (dataUnits_ > kMaxDataUnits) throw SseProtocolViolation("event exceeds 1048576 bytes");
    return std::nullopt;
  }
  // A line is never shorter in bytes than in units, so only a long one is counted.
  if (line.size() > kMaxLineUnits && utf16Length(line) > kMaxLineUnits) {
    throw SseProtocolViolation("line exceeds 1048576 bytes");
  }
  if (line.starts_with("event:")) {
    type_ = fieldValue(line, 5);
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

void SseEventBuilder::checkUnfinishedLine(std::string_view lineSoFar, std::size_t unitsSoFar) const {
  if (lineSoFar.starts_with("data:")) {
    // The field name and the space after it are ASCII: a unit each.
    const std::size_t nameUnits = lineSoFar.size() - fieldValue(lineSoFar, 4).size();
    if (dataUnitsWith(unitsSoFar - nameUnits) > kMaxDataUnits)
      throw SseProtocolViolation("event exceeds 1048576 bytes");
    return;
  }
  if (unitsSoFar > kMaxLineUnits) throw SseProtocolViolation("line exceeds 1048576 bytes");
}

std::size_t SseEventBuilder::dataUnitsWith(std::size_t valueUnits) const {
  return dataUnits_ + (data_.empty() ? 0 : 1) + valueUnits;
}

void SseEventBuilder::clear() {
  type_.clear();
  data_.clear();
  dataUnits_ = 0;
  id_.reset();
  sequence_ = 0;
}

}  // namespace tessarel
