/*
 * Converts a transcript segment to and from its JSON map through one shared field table, so both
 * directions use the same keys, and derives a final copy by clearing the provisional flag.
 */
#include "shared/src/services/speech/transcript_segment.h"

#include "platform/json/json_fields.h"
#include "platform/json/json_rules.h"

namespace tessarel {
namespace {

// The order of the entries is the order of the keys in the written map. A member added to the
// struct is neither read nor written until it gets an entry here.
constexpr auto kFields =
    recordFields(field("text", &TranscriptSegment::text, text, {.required = true, .write = Write::always}),
                 field("speaker", &TranscriptSegment::speaker, text, {.required = true, .write = Write::always}),
                 field("startTime", &TranscriptSegment::startTime, number, {.required = true, .write = Write::always}),
                 field("isPartial", &TranscriptSegment::isPartial, flag, {.write = Write::always}));

}  // namespace

TranscriptSegment TranscriptSegment::fromMap(const Json& map) {
  TranscriptSegment segment;
  readFields<kFields>(segment, expectObject(map, "transcript segment"));
  return segment;
}

Json TranscriptSegment::toMap() const { return writeFields<kFields>(*this); }

TranscriptSegment TranscriptSegment::finalCopy() const {
  TranscriptSegment copy = *this;
  copy.isPartial = false;
  return copy;
}

}  // namespace tessarel
