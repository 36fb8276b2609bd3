#pragma once

// Only for aac_file_encoder.cpp, after FFmpeg's headers: libavformat, libavcodec and what they bring take about as
// long to load as the whole first frame of the window, which records nothing, so they are not linked but opened with
// dlopen when a recording is first encoded. Each FFmpeg function the encoder calls is looked up once; the macros
// below send the calls through that table, so the encoder reads as plain FFmpeg calls.

#include <string>

#define TESSAREL_ENCODER_FUNCTIONS(X) \
  X(av_channel_layout_copy)           \
  X(av_channel_layout_default)        \
  X(av_frame_alloc)                   \
  X(av_frame_free)                    \
  X(av_frame_get_buffer)              \
  X(av_frame_make_writable)           \
  X(av_interleaved_write_frame)       \
  X(av_log_set_level)                 \
  X(av_packet_alloc)                  \
  X(av_packet_free)                   \
  X(av_packet_rescale_ts)             \
  X(av_strerror)                      \
  X(av_write_trailer)                 \
  X(avcodec_alloc_context3)           \
  X(avcodec_find_encoder_by_name)     \
  X(avcodec_free_context)             \
  X(avcodec_open2)                    \
  X(avcodec_parameters_from_context)  \
  X(avcodec_receive_packet)           \
  X(avcodec_send_frame)               \
  X(avformat_alloc_output_context2)   \
  X(avformat_free_context)            \
  X(avformat_new_stream)              \
  X(avformat_write_header)            \
  X(avio_closep)                      \
  X(avio_open)                        \
  X(swr_alloc_set_opts2)              \
  X(swr_convert)                      \
  X(swr_free)                         \
  X(swr_init)

namespace tessarel::plugins {

struct EncoderLibraries {
#define TESSAREL_ENCODER_POINTER(name) decltype(&::name) name = nullptr;
  TESSAREL_ENCODER_FUNCTIONS(TESSAREL_ENCODER_POINTER)
#undef TESSAREL_ENCODER_POINTER
  // Why they did not open, or empty when every function was found.
  std::string failure;
};

// Opens the libraries on the first call, keeps FFmpeg's per-file statistics out of the application's output, and
// answers the table. First called on the main loop: the libraries' initialisers must not race the toolkit.
[[nodiscard]] const EncoderLibraries& encoderLibraries();

}  // namespace tessarel::plugins

#ifndef TESSAREL_ENCODER_NO_REDIRECTS
#define TESSAREL_ENCODER_REDIRECT(name) ::tessarel::plugins::encoderLibraries().name
#define av_channel_layout_copy TESSAREL_ENCODER_REDIRECT(av_channel_layout_copy)
#define av_channel_layout_default TESSAREL_ENCODER_REDIRECT(av_channel_layout_default)
#define av_frame_alloc TESSAREL_ENCODER_REDIRECT(av_frame_alloc)
#define av_frame_free TESSAREL_ENCODER_REDIRECT(av_frame_free)
#define av_frame_get_buffer TESSAREL_ENCODER_REDIRECT(av_frame_get_buffer)
#define av_frame_make_writable TESSAREL_ENCODER_REDIRECT(av_frame_make_writable)
#define av_interleaved_write_frame TESSAREL_ENCODER_REDIRECT(av_interleaved_write_frame)
#define av_log_set_level TESSAREL_ENCODER_REDIRECT(av_log_set_level)
#define av_packet_alloc TESSAREL_ENCODER_REDIRECT(av_packet_alloc)
#define av_packet_free TESSAREL_ENCODER_REDIRECT(av_packet_free)
#define av_packet_rescale_ts TESSAREL_ENCODER_REDIRECT(av_packet_rescale_ts)
#define av_strerror TESSAREL_ENCODER_REDIRECT(av_strerror)
#define av_write_trailer TESSAREL_ENCODER_REDIRECT(av_write_trailer)
#define avcodec_alloc_context3 TESSAREL_ENCODER_REDIRECT(avcodec_alloc_context3)
#define avcodec_find_encoder_by_name TESSAREL_ENCODER_REDIRECT(avcodec_find_encoder_by_name)
#define avcodec_free_context TESSAREL_ENCODER_REDIRECT(avcodec_free_context)
#define avcodec_open2 TESSAREL_ENCODER_REDIRECT(avcodec_open2)
#define avcodec_parameters_from_context TESSAREL_ENCODER_REDIRECT(avcodec_parameters_from_context)
#define avcodec_receive_packet TESSAREL_ENCODER_REDIRECT(avcodec_receive_packet)
#define avcodec_send_frame TESSAREL_ENCODER_REDIRECT(avcodec_send_frame)
#define avformat_alloc_output_context2 TESSAREL_ENCODER_REDIRECT(avformat_alloc_output_context2)
#define avformat_free_context TESSAREL_ENCODER_REDIRECT(avformat_free_context)
#define avformat_new_stream TESSAREL_ENCODER_REDIRECT(avformat_new_stream)
#define avformat_write_header TESSAREL_ENCODER_REDIRECT(avformat_write_header)
#define avio_closep TESSAREL_ENCODER_REDIRECT(avio_closep)
#define avio_open TESSAREL_ENCODER_REDIRECT(avio_open)
#define swr_alloc_set_opts2 TESSAREL_ENCODER_REDIRECT(swr_alloc_set_opts2)
#define swr_convert TESSAREL_ENCODER_REDIRECT(swr_convert)
#define swr_free TESSAREL_ENCODER_REDIRECT(swr_free)
#define swr_init TESSAREL_ENCODER_REDIRECT(swr_init)
#endif
