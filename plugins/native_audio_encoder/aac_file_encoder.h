#pragma once

#include <string>

namespace tessarel::plugins {

// Encodes the 16-bit mono 16000 Hz PCM of a capture file (everything after its 44-byte header, as long as the file
// is, whatever the header says) into AAC-LC at `bitRate` in an M4A file. The file appears at `m4aPath` only once it
// is complete: it is written under a temporary name beside it and renamed. Answers the failure's text, or empty on
// success. Blocks: run it off the main loop.
[[nodiscard]] std::string encodeWavToM4a(const std::string& wavPath, const std::string& m4aPath, int bitRate);

// Opens FFmpeg on the first call (its per-file statistics kept out of the application's output; warnings and errors
// still show) and answers why it cannot encode, or empty. Call it on the main loop before the first encode.
[[nodiscard]] std::string prepareEncoder();

}  // namespace tessarel::plugins
