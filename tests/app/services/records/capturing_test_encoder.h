/*
 * Stands in for the native audio encoder with real files on disk, so code that looks for the
 * capture or the finished recording finds them. start or resumePath chooses the WAV that appendPcm
 * then adds to, so one of them has to come first.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/channels/native_audio_encoder.h"

namespace tessarel::test {

// An encoder that keeps its capture as the native one does (a WAV header, then the PCM beside the output) and
// "encodes" into an M4A of a chosen size.
class CapturingTestEncoder final : public platform::NativeAudioEncoderPlatform {
 public:
  explicit CapturingTestEncoder(std::size_t m4aSize = 4096) : m4aSize_(m4aSize) {}
  platform::Future<void> start(const std::string& outputPath) override {
    // Swaps the extension: rec.m4a is captured in rec.tmp.wav beside it.
    wav_ = outputPath.substr(0, outputPath.find_last_of('.')) + ".tmp.wav";
    // Writes 44 filler bytes where the header goes, replacing an earlier capture of the same name.
    // The size is right but the content is not a readable header.
    std::ofstream(wav_, std::ios::binary) << std::string(44, 'H');
    return platform::Future<void>::ready();
  }
  platform::Future<void> appendPcm(const std::vector<std::uint8_t>& chunk) override {
    // Opens and closes the file for each chunk, so the bytes have reached the file when the call
    // returns.
    std::ofstream(wav_, std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
    return platform::Future<void>::ready();
  }
  platform::Future<void> flush() override { return platform::Future<void>::ready(); }
  platform::Future<void> pause() override { return platform::Future<void>::ready(); }
  platform::Future<void> resume() override { return platform::Future<void>::ready(); }
  platform::Future<void> resumePath(const std::string& wavPath) override {
    // Later chunks go on at the end of this file, since nothing here truncates it.
    wav_ = wavPath;
    return platform::Future<void>::ready();
  }
  // The WAV is neither read nor removed; the output depends on the chosen size alone.
  platform::Future<void> finalizePath(const std::string&, const std::string& m4aPath) override {
    std::ofstream(m4aPath, std::ios::binary) << std::string(m4aSize_, 'A');
    return platform::Future<void>::ready();
  }
  platform::Future<void> finalizeWavOnly(const std::string&) override { return platform::Future<void>::ready(); }
  platform::Future<void> cancel() override { return platform::Future<void>::ready(); }

 private:
  std::size_t m4aSize_;
  std::string wav_;
};

}  // namespace tessarel::test
