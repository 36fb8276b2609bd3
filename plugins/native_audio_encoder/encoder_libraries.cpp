extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

// The table's members keep FFmpeg's own names: the header's call redirects are for aac_file_encoder.cpp alone.
#define TESSAREL_ENCODER_NO_REDIRECTS
#include "engine/library_set.h"
#include "plugins/native_audio_encoder/encoder_libraries.h"

namespace tessarel::plugins {
namespace {

// The file names of the versions the encoder was compiled against; libavformat brings libavcodec and libavutil.
EncoderLibraries open() {
  EncoderLibraries opened;
  engine::LibrarySet libraries({"libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
                                "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR)},
                               "encoder");
#define TESSAREL_ENCODER_BIND(name)                                             \
  opened.name = reinterpret_cast<decltype(opened.name)>(libraries.find(#name)); \
  if (opened.name == nullptr) {                                                 \
    opened.failure = libraries.failure();                                       \
    return opened;                                                              \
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
