/*
 * Records PCM chunks arriving over a method channel into a WAV file and turns finished captures
 * into M4A files. One capture is open at a time: start or resumePath opens it, append adds bytes,
 * and the finalize calls close it if it is the file they name. WAV headers are rebuilt from the
 * file's length, so a capture left by a killed process can be continued or finalized too. Encoding
 * runs on its own thread and its answer returns through the GLib main loop; the rest happens
 * inside the call.
 */
#include "plugins/native_audio_encoder/native_audio_encoder_plugin.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "plugins/native_audio_encoder/aac_file_encoder.h"

namespace {

constexpr const char* kChannel = "com.tessarel.native_audio_encoder";
constexpr int kSampleRate = 16000;
constexpr std::size_t kWavHeaderSize = 44;

// Writes the lowest byte first, as WAV requires on any host: 16000 (0x3E80) with width 4 becomes
// 80 3E 00 00.
void encoderPutLe(unsigned char* at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// The 44-byte header of 16-bit mono PCM at 16000 Hz holding `dataSize` bytes.
std::string encoderWavHeader(std::uint32_t dataSize) {
  unsigned char header[kWavHeaderSize] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  // The RIFF size leaves out its own first 8 bytes, so it is the other 36 header bytes plus the
  // data: 32000 bytes of samples give 32036.
  encoderPutLe(header + 4, 36 + dataSize, 4);
  // Length of the format block that follows, from offset 20 to 35.
  encoderPutLe(header + 16, 16, 4);
  encoderPutLe(header + 20, 1, 2);  // PCM
  encoderPutLe(header + 22, 1, 2);  // mono
  encoderPutLe(header + 24, kSampleRate, 4);
  // Bytes per second, at 2 bytes per mono sample: 32000. The next two fields are bytes per sample
  // frame and bits per sample.
  encoderPutLe(header + 28, kSampleRate * 2, 4);
  encoderPutLe(header + 32, 2, 2);
  encoderPutLe(header + 34, 16, 2);
  std::memcpy(header + 36, "data", 4);
  encoderPutLe(header + 40, dataSize, 4);
  return std::string(reinterpret_cast<const char*>(header), kWavHeaderSize);
}

// Rewrites the header of a capture file from its length: after a kill the header still says what the last flush
// saw, and the length is what was really written. A file shorter than a header gets one.
bool encoderSealWav(const std::string& path) {
  std::error_code error;
  const auto length = std::filesystem::file_size(path, error);
  if (error) return false;
  // The sizes are unsigned, so subtracting from a file shorter than the header would wrap to a
  // huge number.
  const std::uint64_t data = length > kWavHeaderSize ? length - kWavHeaderSize : 0;
  // A file of 1045 bytes holds 1001 data bytes; it is cut to 1044 and the second call finds an
  // even 1000, so this recurses at most once.
  if (data % 2 != 0) {
    // A torn last sample would shift every sample appended after it.
    std::filesystem::resize_file(path, length - 1, error);
    if (error) return false;
    return encoderSealWav(path);
  }
  // Opening for both reading and writing keeps the contents; output mode alone would truncate the
  // recording.
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!file) return false;
  // The file is grown to 44 zero bytes, all of which the header write below replaces.
  if (length < kWavHeaderSize) {
    file.close();
    std::filesystem::resize_file(path, kWavHeaderSize, error);
    if (error) return false;
    file.open(path, std::ios::in | std::ios::out | std::ios::binary);
  }
  const std::string header = encoderWavHeader(static_cast<std::uint32_t>(data));
  file.seekp(0);
  file.write(header.data(), static_cast<std::streamsize>(header.size()));
  return static_cast<bool>(file.flush());
}

// Puts the capture beside the output: "/a/talk.m4a" gives "/a/talk.tmp.wav". A dot in a directory
// name does not count as an extension, so "/a.b/talk" gives "/a.b/talk.tmp.wav".
std::string encoderWavPathOf(const std::string& outputPath) {
  const auto slash = outputPath.find_last_of('/');
  const auto dot = outputPath.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return outputPath + ".tmp.wav";
  return outputPath.substr(0, dot) + ".tmp.wav";
}

// Answers an empty string when the arguments are no object, the key is absent or its value is not
// a string.
std::string encoderText(const engine::MethodCall& call, const char* key) {
  if (!call.arguments.is_object()) return {};
  auto value = call.arguments.find(key);
  return value != call.arguments.end() && value->is_string() ? value->get<std::string>() : std::string();
}

// The one capture this process keeps open: raw PCM appended behind a WAV header, sealed at pause, flush and end.
struct EncoderCapture {
  // Keeps its value after close(), so it names an open capture only while file is set.
  std::string wavPath;
  std::FILE* file = nullptr;
  bool paused = false;

  EncoderCapture() = default;
  // A copy would close the same FILE a second time.
  EncoderCapture(const EncoderCapture&) = delete;
  EncoderCapture& operator=(const EncoderCapture&) = delete;
  ~EncoderCapture() { close(); }

  [[nodiscard]] bool open() const { return file != nullptr; }

  bool openFresh(const std::string& path) {
    // The earlier capture is sealed under its old wavPath, so this must come before wavPath
    // changes. The "wb" mode then empties any file already at the path.
    close();
    file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // Announces zero data bytes for now; sealing fills in the real size.
    const std::string header = encoderWavHeader(0);
    std::fwrite(header.data(), 1, header.size(), file);
    wavPath = path;
    paused = false;
    return std::fflush(file) == 0;
  }

  bool reopen(const std::string& path) {
    // If path is the capture already open, closing it first gets its buffered bytes into the
    // length that sealing reads. The earlier capture stays closed even when reopening fails.
    close();
    if (!std::filesystem::is_regular_file(path) || !encoderSealWav(path)) return false;
    // Opened after sealing, so appended samples start on a whole sample behind a full header.
    file = std::fopen(path.c_str(), "ab");
    wavPath = path;
    paused = false;
    return file != nullptr;
  }

  bool flush() {
    if (!file) return true;
    // Buffered bytes must reach the file before sealing, which takes the size from the file
    // system. With no capture open, flush counts as success.
    return std::fflush(file) == 0 && encoderSealWav(wavPath);
  }

  void close() {
    if (!file) return;
    // fclose writes out what is buffered, so the seal that follows sees the final length.
    std::fclose(file);
    file = nullptr;
    encoderSealWav(wavPath);
  }
};

struct EncoderPlugin {
  EncoderCapture capture;
};

// Encodes off the main loop and answers back on it.
void encoderFinalizeInBackground(std::string wavPath, std::string m4aPath, int bitRate, engine::MethodResult result) {
  struct Outcome {
    engine::MethodResult result;
    std::string failure;
  };
  // Owned in turn by the thread and the idle source, whose destroy callback deletes it after the
  // answer is sent.
  auto* outcome = new Outcome{std::move(result), {}};
  std::thread([outcome, wavPath = std::move(wavPath), m4aPath = std::move(m4aPath), bitRate] {
    outcome->failure = tessarel::plugins::encodeWavToM4a(wavPath, m4aPath, bitRate);
    // May be called from any thread; the callback runs on the thread that iterates the default
    // main context. The failure text is written before this call, so the two threads need no lock.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          auto* done = static_cast<Outcome*>(data);
          if (done->failure.empty()) {
            done->result.success();
          } else {
            done->result.error("encode_failed", done->failure);
          }
          return G_SOURCE_REMOVE;
        },
        outcome, [](gpointer data) { delete static_cast<Outcome*>(data); });
  }).detach();
}

// Answers each call exactly once, either here or, for a started encode, from the background job.
void encoderHandle(EncoderPlugin& plugin, const engine::MethodCall& call, const engine::MethodResult& result) {
  EncoderCapture& capture = plugin.capture;
  const std::string& method = call.method;
  if (method == "append") {
    if (!call.arguments.is_binary()) {
      result.error("bad_arguments", "append takes the chunk's bytes");
      return;
    }
    const auto& bytes = call.arguments.get_binary();
    // Chunks that arrive while paused or with no capture open are dropped, and the call still
    // succeeds.
    if (capture.open() && !capture.paused && !bytes.empty()) {
      // Handed to the kernel at once: a killed process then loses none of what it was given.
      std::fwrite(bytes.data(), 1, bytes.size(), capture.file);
      std::fflush(capture.file);
    }
    result.success();
  } else if (method == "start") {
    const std::string output = encoderText(call, "outputPath");
    if (output.empty()) {
      result.error("bad_arguments", "start needs an outputPath");
    } else if (!capture.openFresh(encoderWavPathOf(output))) {
      result.error("io_failed", "The capture file could not be created for " + output);
    } else {
      result.success();
    }
  } else if (method == "resumePath") {
    const std::string wav = encoderText(call, "wavPath");
    if (!capture.reopen(wav)) {
      result.error("io_failed", "The capture file could not be reopened: " + wav);
    } else {
      result.success();
    }
  } else if (method == "flush") {
    if (capture.flush()) {
      result.success();
    } else {
      result.error("io_failed", "The capture could not be written to disk");
    }
  } else if (method == "pause" || method == "resume") {
    // Changes the flag alone; the file stays open and its header is not rewritten here.
    capture.paused = method == "pause";
    result.success();
  } else if (method == "cancel") {
    // The capture is closed and sealed but stays on disk.
    capture.close();
    result.success();
  } else if (method == "finalizeWavOnly") {
    const std::string wav = encoderText(call, "wavPath");
    // Closed first so that buffered samples count in the length; a capture under another path
    // stays open.
    if (capture.open() && capture.wavPath == wav) capture.close();
    if (encoderSealWav(wav)) {
      result.success();
    } else {
      result.error("io_failed", "No capture file at " + wav);
    }
  } else if (method == "finalizePath") {
    const std::string wav = encoderText(call, "wavPath");
    const std::string m4a = encoderText(call, "m4aPath");
    // Also turns away arguments that are no object, so the bitRate lookup below works on a real
    // one.
    if (wav.empty() || m4a.empty()) {
      result.error("bad_arguments", "finalizePath needs a wavPath and an m4aPath");
      return;
    }
    // The capture stays on disk: it is the fallback when the encoded file turns out unusable.
    if (capture.open() && capture.wavPath == wav) capture.close();
    int bitRate = 64000;
    if (auto given = call.arguments.find("bitRate"); given != call.arguments.end() && given->is_number_integer()) {
      bitRate = given->get<int>();
    }
    // Opened here on the main loop, not at start: nothing on the way to the first frame encodes.
    if (std::string failure = tessarel::plugins::prepareEncoder(); !failure.empty()) {
      result.error("encode_failed", failure);
      return;
    }
    encoderFinalizeInBackground(wav, m4a, bitRate, result);
  } else {
    result.notImplemented();
  }
}

}  // namespace

void native_audio_encoder_plugin_register_with_registrar(engine::PluginRegistrar* registrar) {
  auto plugin = std::make_shared<EncoderPlugin>();
  registrar->keep(plugin);
  // The handler holds a weak reference, so it does not keep the plugin alive; once the plugin is
  // gone, calls do nothing.
  registrar->addChannel(kChannel).setMethodCallHandler(
      [weak = std::weak_ptr<EncoderPlugin>(plugin)](engine::MethodCall call, engine::MethodResult result) {
        if (auto alive = weak.lock()) encoderHandle(*alive, call, result);
      });
}
