// The record, agent and contact decoders as a libFuzzer-style target.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/models/agent_decoders.h"
#include "tests/fuzz/models/crm_decoders.h"
#include "tests/fuzz/models/mailbox_decoders.h"
#include "tests/fuzz/models/record_decoders.h"

// Views the bytes without copying them and passes them to the record, agent, mailbox and contact
// decoders in turn; an exception that escapes one group keeps the later groups from running.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  tessarel::fuzz::decodeInput(input);
  tessarel::fuzz::decodeAgentInput(input);
  tessarel::fuzz::decodeMailboxInput(input);
  tessarel::fuzz::decodeCrmInput(input);
  return 0;
}
