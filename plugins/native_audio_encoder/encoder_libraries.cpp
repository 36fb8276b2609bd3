#include <dlfcn.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <array>

// The table's members keep FFmpeg's own names: the header's call redirects are for aac_file_encoder.cpp alone.
#define TESSAREL_ENCODER_NO_REDIRECTS
#include "plugins/native_audio_encoder/encoder_libraries.h"

namespace tessarel::plugins {
namespace {

// The file names of the versions the encoder was compiled against; libavformat brings libavcodec and libavutil.
constexpr std::array<const char*, 2> kLibraryFiles = {"libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
                                                      "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR)};

EncoderLibraries open() {
  EncoderLibraries opened;
  std::array<void*, kLibraryFiles.size()> handles{};
  for (std::size_t index = 0; index < kLibraryFiles.size(); ++index) {
    // Never closed: a later encode uses them again.
    handles[index] = dlopen(kLibraryFiles[index], RTLD_NOW | RTLD_LOCAL);
    if (handles[index] == nullptr) {
      const char* reason = dlerror();
      opened.failure = std::string("The encoder library ") + kLibraryFiles[index] + " cannot be opened" +
                       (reason != nullptr ? std::string(": ") + reason : std::string());
      return opened;
    }
  }
  const auto find = [&handles](const char* name) -> void* {
    for (void* handle : handles) {
      if (void* found = dlsym(handle, name)) return found;
    }
    return nullptr;
  };
#define TESSAREL_ENCODER_BIND(name)                                   \
  opened.name = reinterpret_cast<decltype(opened.name)>(find(#name)); \
  if (opened.name == nullptr) {                                       \
    opened.failure = "The encoder libraries lack " #name;             \
    return opened;                                                    \
  }
  TESSAREL_ENCODER_FUNCTIONS(TESSAREL_ENCODER_BIND)
#undef TESSAREL_ENCODER_BIND
  opened.av_log_set_level(AV_LOG_WARNING);
  return opened;
}

}  // namespace

const EncoderLibraries& encoderLibraries() {
  static const EncoderLibraries libraries = open();
  return libraries;
}

}  // namespace tessarel::plugins
