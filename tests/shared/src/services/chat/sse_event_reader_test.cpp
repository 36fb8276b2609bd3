/*
 * Checks the two stages that turn a byte stream into events: SseLineReader cuts appended chunks
 * into lines, and SseEventBuilder gathers the fields of those lines until an empty line completes
 * an event. The order of use is append, then nextLine until it gives nothing with each line handed
 * to addLine, then a check of the line still unfinished. Bytes that are not UTF-8 surface as
 * FormatError and oversized input as SseProtocolViolation. Limits count UTF-16 units, while the
 * amounts held and fed are counted in bytes.
 */
#include "shared/src/services/chat/sse_event_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/json/format_error.h"

namespace tessarel::sse_event_reader_test {
namespace {

// The lines of the chunks, each in brackets.
std::string linesOf(const std::vector<std::string>& chunks) {
  SseLineReader reader;
  std::string lines;
  for (const std::string& chunk : chunks) {
    // The reader is drained after every chunk, so a line end or character split between chunks has
    // to survive in its state. Text without a line end never reaches the result.
    reader.append(chunk);
    while (const auto line = reader.nextLine()) lines += "[" + std::string(*line) + "]";
  }
  return lines;
}

// The events the lines make, as "type|data|id|sequence".
std::vector<std::string> eventsOf(const std::vector<std::string>& lines) {
  // One builder takes all the lines, so anything it carried from one event into the next would
  // show in the result.
  SseEventBuilder builder;
  std::vector<std::string> events;
  for (const std::string& line : lines) {
    if (const auto event = builder.addLine(line)) {
      events.push_back(event->type + "|" + event->data + "|" + event->id.value_or("-") + "|" +
                       std::to_string(event->sequence));
    }
  }
  return events;
}

TEST(SseEventReaderTest, LinesEndAtLineFeedsCarriageReturnsOrBothAcrossChunks) {
  // A line feed that opens a chunk after a closing carriage return is the second half of one line
  // end: "a\r" then "\nb\n" gives two lines, not three. The case holding NUL passes explicit
  // lengths, since a C string would stop at the first one.
  const struct {
    std::vector<std::string> chunks;
    std::string lines;
  } cases[] = {
      {{"a\nb\r\nc\rd\n"}, "[a][b][c][d]"},
      {{"a\r", "\nb\n"}, "[a][b]"},
      {{"a\r", "\r\n"}, "[a][]"},
      {{"ev", "ent: x\n\n"}, "[event: x][]"},
      {{"\xC3", "\xA9t\xC3\xA9\n"}, "[\xC3\xA9t\xC3\xA9]"},
      {{"\xF0\x9F", "\x98", "\x80\n"}, "[\xF0\x9F\x98\x80]"},
      {{"no end yet"}, ""},
      {{std::string("a\0b\n\0\n", 6)}, std::string("[a\0b][\0]", 8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    EXPECT_EQ(linesOf(c.chunks), c.lines);
  }
}

// The lines before the bad bytes still count: the events they complete are not lost with the stream.
TEST(SseEventReaderTest, BytesThatAreNoUtf8BreakTheStreamAfterTheLinesBeforeThem) {
  // The bad bytes are, in turn, one that never occurs in UTF-8, a lead byte without its
  // continuation, an encoded surrogate and an overlong form. The last case has no line end, so the
  // error must not wait for one.
  const struct {
    std::string chunk;
    const char* linesFirst;
  } cases[] = {
      {"ok\n\xFF\n", "[ok]"},
      {"a\r\nb\n\xC3\x28\n", "[a][b]"},
      {"\xED\xA0\x80\n", ""},
      {"half a line \xC0\xAF", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.linesFirst);
    SseLineReader reader;
    // This append stands outside the try block, so the error has to come from nextLine, after the
    // good lines have been handed out.
    reader.append(c.chunk);
    std::string lines;
    try {
      while (const auto line = reader.nextLine()) lines += "[" + std::string(*line) + "]";
      ADD_FAILURE() << "no error";
    } catch (const FormatError&) {
    }
    EXPECT_EQ(lines, c.linesFirst);
  }
}

TEST(SseEventReaderTest, AnEventNeedsANameAndDataAndEndsAtAnEmptyLine) {
  // One space after the colon is dropped and a second is kept, so "event:  x" is named " x". The
  // sequence is the number closing the id, 17 for "v2:17", and 0 for "-3" or no id. An id serves
  // its own event only. The literal with NUL is split because "\07" would read as one octal
  // escape.
  const struct {
    std::vector<std::string> lines;
    std::vector<std::string> events;
  } cases[] = {
      {{"event: token", R"(data: {"a":1})", ""}, {R"(token|{"a":1}|-|0)"}},
      {{R"(data: {"a":1})", ""}, {}},
      {{"event: token", ""}, {}},
      {{"event:token", "data:a", "data:b", ""}, {"token|a\nb|-|0"}},
      {{"event:  x", "data:", "data: y", ""}, {" x|y|-|0"}},
      {{"event: a", "event: b", "data: 1", ""}, {"b|1|-|0"}},
      {{": keep-alive", "retry: 100", "bogus", "event: a", "data: 1", ""}, {"a|1|-|0"}},
      {{"id: 17", "event: a", "data: 1", ""}, {"a|1|17|17"}},
      {{"id: v2:17", "event: a", "data: 1", ""}, {"a|1|v2:17|17"}},
      {{"id: -3", "event: a", "data: 1", ""}, {"a|1|-3|0"}},
      {{std::string("id: 1\0"
                    "7",
                    7),
        "event: a", "data: 1", ""},
       {"a|1|-|0"}},
      {{"id: 5", "event: a", "data: 1", "", "event: b", "data: 2", ""}, {"a|1|5|5", "b|2|-|0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.front());
    EXPECT_EQ(eventsOf(c.lines), c.events);
  }
}

// "id: 7", an id holding NUL and an event in one read: the NUL id alone is ignored and the event keeps id 7.
TEST(SseEventReaderTest, ANulInAnIdLineIgnoresThatLineOnly) {
  SseLineReader reader;
  SseEventBuilder builder;
  const char kOneRead[] = "event: a\ndata: 1\n\nid: 7\nid: 8\0\nevent: b\ndata: 2\n\n";
  // The size without the closing terminator keeps the NUL inside the text, where building from a
  // plain pointer would cut the read off at it.
  reader.append(std::string(kOneRead, sizeof kOneRead - 1));
  std::vector<std::string> events;
  while (const auto line = reader.nextLine()) {
    if (const auto event = builder.addLine(*line)) events.push_back(event->type + "|" + event->id.value_or("-"));
  }
  EXPECT_EQ(events, (std::vector<std::string>{"a|-", "b|7"}));
}

struct LongLine {
  // The violation's reason; empty when the line ended without one.
  std::string violation;
  // Taken straight after each append, before lines are drained, so it catches the peak.
  std::size_t mostHeldBytes = 0;
  std::size_t bytesFed = 0;
};

// Feeds `start`, then `unit` repeated to `totalBytes`, then "\n\n", in reads of 64 KiB as the transport makes them,
// checking the line being read after every read as the stream client does.
LongLine feedLongLine(const std::string& start, const std::string& unit, std::size_t totalBytes) {
  // The block holds whole units only: a three-byte character fits 21845 times, which makes 65535
  // bytes.
  constexpr std::size_t kRead = 64 * 1024;
  std::string read;
  while (read.size() + unit.size() <= kRead) read += unit;
  SseLineReader reader;
  SseEventBuilder builder;
  LongLine result;
  try {
    const auto take = [&](std::string_view chunk) {
      reader.append(chunk);
      result.bytesFed += chunk.size();
      // Finished lines leave the reader first, so the check below sees only the line still
      // growing.
      result.mostHeldBytes = std::max(result.mostHeldBytes, reader.heldBytes());
      while (const auto line = reader.nextLine()) (void)builder.addLine(*line);
      builder.checkUnfinishedLine(reader.unfinishedLine(), reader.unfinishedUnits());
    };
    take("event: big\n" + start);
    // The total includes the start text but not the event line sent before it. The last block is
    // cut to what remains, so an exact limit can be hit.
    for (std::size_t sent = start.size(); sent < totalBytes; sent += read.size())
      take(std::string_view(read).substr(0, std::min(read.size(), totalBytes - sent)));
    take("\n\n");
  } catch (const SseProtocolViolation& violation) {
    result.violation = violation.what();
  }
  return result;
}

// A line that never ends is refused once it passes its limit, whatever it is: the reader never holds more than the
// limit and one read, and stops being fed there, not at the end of 64 MB.
TEST(SseEventReaderTest, ALineIsRefusedOnceItPassesItsLimitEvenBeforeItEnds) {
  constexpr std::size_t kSixtyFourMegabytes = 64 * 1024 * 1024;
  constexpr std::size_t kRead = 64 * 1024;
  const struct {
    std::string start;
    std::string unit;
    std::size_t unitsPerCharacter;
    const char* violation;
  } cases[] = {
      {"data: ", "x", 1, "event exceeds 1048576 bytes"},
      {"data: ", "\xE2\x82\xAC", 1, "event exceeds 1048576 bytes"},
      {"data: ", "\xF0\x9F\x98\x80", 2, "event exceeds 1048576 bytes"},
      {"data:", std::string(1, '\0'), 1, "event exceeds 1048576 bytes"},
      {": ", "x", 1, "line exceeds 1048576 bytes"},
      {"event: ", "x", 1, "line exceeds 1048576 bytes"},
      {"id: ", "9", 1, "line exceeds 1048576 bytes"},
      {"retry", "x", 1, "line exceeds 1048576 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start + " in characters of " + std::to_string(c.unit.size()) + " bytes");
    const LongLine line = feedLongLine(c.start, c.unit, kSixtyFourMegabytes);
    EXPECT_EQ(line.violation, c.violation);
    // With 1048576 units allowed, a three-byte character of one unit gives 3145728 bytes, and a
    // four-byte character of two units gives 2097152. The 64 spare bytes below leave room for the
    // field name.
    const std::size_t limitBytes = SseEventBuilder::kMaxDataUnits / c.unitsPerCharacter * c.unit.size();
    EXPECT_LE(line.mostHeldBytes, limitBytes + kRead + 64);
    EXPECT_LE(line.bytesFed, limitBytes + 2 * kRead);
  }
}

TEST(SseEventReaderTest, ALineOfExactlyItsLimitIsTaken) {
  for (const char* start : {"data: ", ": "}) {
    SCOPED_TRACE(start);
    const std::size_t nameBytes = std::string(start).size();
    // The data limit leaves out the field name and its space, so those 6 bytes are added on top.
    // Other lines are measured whole, name included.
    const std::size_t limit =
        std::string(start) == "data: " ? SseEventBuilder::kMaxDataUnits + nameBytes : SseEventBuilder::kMaxLineUnits;
    EXPECT_EQ(feedLongLine(start, "x", limit).violation, "");
    EXPECT_NE(feedLongLine(start, "x", limit + 1).violation, "");
  }
}

TEST(SseEventReaderTest, DataPastAMebibyteOfUtf16UnitsIsAProtocolViolation) {
  SseEventBuilder builder;
  (void)builder.addLine("event: big");
  (void)builder.addLine("data: " + std::string(SseEventBuilder::kMaxDataUnits - 2, 'x'));
  (void)builder.addLine("data: y");
  // The line feed that joins two data lines counts as well: the limit less 2, plus 1 for it and 1
  // for "y", lands exactly on the limit.
  EXPECT_EQ(builder.pendingDataUnits(), SseEventBuilder::kMaxDataUnits);
  try {
    (void)builder.addLine("data: z");
    ADD_FAILURE() << "no violation";
  } catch (const SseProtocolViolation& violation) {
    EXPECT_STREQ(violation.what(), "event exceeds 1048576 bytes");
  }
  // The accented letter is one unit and the emoji two, though together they take 6 bytes.
  EXPECT_EQ(utf16Length("\xC3\xA9\xF0\x9F\x98\x80"), 3U);
}

}  // namespace
}  // namespace tessarel::sse_event_reader_test
