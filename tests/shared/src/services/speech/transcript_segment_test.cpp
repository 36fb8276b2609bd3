/*
 * Checks the map form of a transcript segment in both directions, then the copy that marks a
 * segment as final. The accepted maps are parsed, compared field by field and dumped again as
 * exact text, so key order and number format count too. The refused ones must throw instead of
 * giving a half-filled segment.
 */
#include "shared/src/services/speech/transcript_segment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel {
namespace {

TEST(TranscriptSegmentTest, TheMapFormReadsNumbersAsRealsAndAbsentPartialAsFinal) {
  struct Case {
    const char* map;
    TranscriptSegment read;
    const char* written;
  };
  // A whole startTime of 3 comes back as 3.0. An absent or null isPartial reads as false yet is
  // written out, and the third case shows that the written key order does not depend on the order
  // read.
  const std::vector<Case> cases{
      {R"({"text":"north face","speaker":"Speaker 2","startTime":3})",
       {"north face", "Speaker 2", 3.0, false},
       R"({"text":"north face","speaker":"Speaker 2","startTime":3.0,"isPartial":false})"},
      {R"({"text":"ridge","speaker":"Speaker 1","startTime":1.25,"isPartial":true})",
       {"ridge", "Speaker 1", 1.25, true},
       R"({"text":"ridge","speaker":"Speaker 1","startTime":1.25,"isPartial":true})"},
      {R"({"isPartial":null,"startTime":0,"speaker":"","text":""})",
       {"", "", 0.0, false},
       R"({"text":"","speaker":"","startTime":0.0,"isPartial":false})"},
  };
  for (const Case& c : cases) {
    const TranscriptSegment segment = TranscriptSegment::fromMap(Json::parse(c.map));
    EXPECT_EQ(segment, c.read) << c.map;
    EXPECT_EQ(segment.toMap().dump(), c.written) << c.map;
  }
}

TEST(TranscriptSegmentTest, AMissingOrMistypedFieldFailsTheRead) {
  // A null speaker is refused although a null isPartial is accepted, and the quoted "3" is not
  // converted to a number.
  const std::vector<const char*> refused{
      R"({"speaker":"Speaker 1","startTime":0})",
      R"({"text":"hi","startTime":0})",
      R"({"text":"hi","speaker":"Speaker 1"})",
      R"({"text":7,"speaker":"Speaker 1","startTime":0})",
      R"({"text":"hi","speaker":null,"startTime":0})",
      R"({"text":"hi","speaker":"Speaker 1","startTime":"3"})",
      R"({"text":"hi","speaker":"Speaker 1","startTime":0,"isPartial":"yes"})",
      R"(["hi","Speaker 1",0])",
  };
  for (const char* map : refused) {
    EXPECT_THROW((void)TranscriptSegment::fromMap(Json::parse(map)), FormatError) << map;
  }
}

TEST(TranscriptSegmentTest, TheFinalCopyKeepsEverythingButThePartialMark) {
  const TranscriptSegment partial{"price the", "Speaker 1", 4.5, true};
  EXPECT_EQ(partial.finalCopy(), (TranscriptSegment{"price the", "Speaker 1", 4.5, false}));
}

}  // namespace
}  // namespace tessarel
