// The record decoders as a libFuzzer-style target.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/models/record_decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessarel::fuzz::decodeInput(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
