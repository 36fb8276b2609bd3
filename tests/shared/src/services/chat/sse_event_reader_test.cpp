#include "shared/src/services/chat/sse_event_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/format_error.h"

namespace tessarel {
namespace {

// The lines of the chunks, each in brackets.
std::string linesOf(const std::vector<std::string>& chunks) {
  SseLineReader reader;
  std::string lines;
  for (const std::string& chunk : chunks) {
    reader.append(chunk);
    while (const auto line = reader.nextLine()) lines += "[" + std::string(*line) + "]";
  }
  return lines;
}

// The events the lines make, as "type|data|id|sequence".
std::vector<std::string> eventsOf(const std::vector<std::string>& lines) {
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
  const struct {
    std::vector<std::string> chunks;
    const char* lines;
  } cases[] = {
      {{"a\nb\r\nc\rd\n"}, "[a][b][c][d]"},
      {{"a\r", "\nb\n"}, "[a][b]"},
      {{"a\r", "\r\n"}, "[a][]"},
      {{"ev", "ent: x\n\n"}, "[event: x][]"},
      {{"\xC3", "\xA9t\xC3\xA9\n"}, "[\xC3\xA9t\xC3\xA9]"},
      {{"\xF0\x9F", "\x98", "\x80\n"}, "[\xF0\x9F\x98\x80]"},
      {{"no end yet"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    EXPECT_EQ(linesOf(c.chunks), c.lines);
  }
}

TEST(SseEventReaderTest, BytesThatAreNoUtf8BreakTheStream) {
  for (const std::string& chunk : {std::string("ok\n\xFF\n"), std::string("\xC3\x28\n"), std::string("\xED\xA0\x80")}) {
    SseLineReader reader;
    EXPECT_THROW(reader.append(chunk), FormatError);
  }
}

TEST(SseEventReaderTest, AnEventNeedsANameAndDataAndEndsAtAnEmptyLine) {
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

TEST(SseEventReaderTest, DataPastAMebibyteOfUtf16UnitsIsAProtocolViolation) {
  SseEventBuilder builder;
  (void)builder.addLine("event: big");
  (void)builder.addLine("data: " + std::string(SseEventBuilder::kMaxDataUnits - 2, 'x'));
  (void)builder.addLine("data: y");
  EXPECT_EQ(builder.pendingDataUnits(), SseEventBuilder::kMaxDataUnits);
  try {
    (void)builder.addLine("data: z");
    ADD_FAILURE() << "no violation";
  } catch (const SseProtocolViolation& violation) {
    EXPECT_STREQ(violation.what(), "event exceeds 1048576 bytes");
  }
  EXPECT_EQ(utf16Length("\xC3\xA9\xF0\x9F\x98\x80"), 3U);
}

}  // namespace
}  // namespace tessarel
