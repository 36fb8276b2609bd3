#pragma once

#include <glib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessarel::test {

// A sound server of one test alone: its own runtime directory and socket, a source "microphone" fed from a FIFO
// with 16-bit mono PCM at 16000 Hz, never exiting while idle. Stopped with the object.
class PrivateSoundServer {
 public:
  PrivateSoundServer();
  ~PrivateSoundServer();
  PrivateSoundServer(const PrivateSoundServer&) = delete;
  PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

  [[nodiscard]] bool started() const { return started_ && fifo_ >= 0; }
  // What PULSE_SERVER takes.
  [[nodiscard]] const std::string& address() const { return address_; }
  // What the microphone hears next, all at once (iterating the main loop while the FIFO is full).
  void speak(const std::vector<std::uint8_t>& pcm) const;
  // What the microphone hears from now on at the pace of speech, a tenth of a second each tenth of a second on the
  // default main loop, from the start again at the end, until `stopPlaying`.
  void play(std::vector<std::uint8_t> pcm);
  void stopPlaying();

 private:
  static gboolean playNext(gpointer self);

  std::filesystem::path dir_;
  GPid pid_ = 0;
  bool started_ = false;
  int fifo_ = -1;
  std::string address_;
  std::vector<std::uint8_t> playing_;
  std::size_t playedTo_ = 0;
  guint player_ = 0;
};

// `text` spoken by espeak-ng as s16le mono at 16000 Hz (through ffmpeg); empty when either program is missing or
// fails.
std::vector<std::uint8_t> spokenPcm(const std::string& text);

}  // namespace tessarel::test
