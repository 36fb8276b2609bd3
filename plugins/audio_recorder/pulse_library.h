#pragma once

// Only for audio_recorder_plugin.cpp, after PulseAudio's headers: libpulse and what it brings (libsndfile and its
// codecs, libsystemd, libdbus) are loaded by every start although nothing records before a user asks, so they are
// not linked but opened with dlopen when the recorder first reaches for the sound server. Each function the recorder
// calls is looked up once; the macros below send the calls through that table, so the recorder reads as plain
// PulseAudio calls.

#include <string>

#define TESSAREL_PULSE_FUNCTIONS(X)  \
  X(pa_context_connect)              \
  X(pa_context_disconnect)           \
  X(pa_context_errno)                \
  X(pa_context_get_source_info_list) \
  X(pa_context_get_state)            \
  X(pa_context_new)                  \
  X(pa_context_set_state_callback)   \
  X(pa_context_unref)                \
  X(pa_glib_mainloop_free)           \
  X(pa_glib_mainloop_get_api)        \
  X(pa_glib_mainloop_new)            \
  X(pa_operation_unref)              \
  X(pa_stream_connect_record)        \
  X(pa_stream_disconnect)            \
  X(pa_stream_drop)                  \
  X(pa_stream_get_state)             \
  X(pa_stream_new)                   \
  X(pa_stream_peek)                  \
  X(pa_stream_readable_size)         \
  X(pa_stream_set_read_callback)     \
  X(pa_stream_set_state_callback)    \
  X(pa_stream_unref)                 \
  X(pa_strerror)

namespace tessarel::plugins {

struct PulseLibrary {
#define TESSAREL_PULSE_POINTER(name) decltype(&::name) name = nullptr;
  TESSAREL_PULSE_FUNCTIONS(TESSAREL_PULSE_POINTER)
#undef TESSAREL_PULSE_POINTER
  // Why the libraries did not open, or empty when every function was found.
  std::string failure;
};

// Opens the libraries on the first call and answers the table. Main loop only: the libraries' initialisers must not
// race the toolkit.
[[nodiscard]] const PulseLibrary& pulseLibrary();

}  // namespace tessarel::plugins

#ifndef TESSAREL_PULSE_NO_REDIRECTS
#define TESSAREL_PULSE_REDIRECT(name) ::tessarel::plugins::pulseLibrary().name
#define pa_context_connect TESSAREL_PULSE_REDIRECT(pa_context_connect)
#define pa_context_disconnect TESSAREL_PULSE_REDIRECT(pa_context_disconnect)
#define pa_context_errno TESSAREL_PULSE_REDIRECT(pa_context_errno)
#define pa_context_get_source_info_list TESSAREL_PULSE_REDIRECT(pa_context_get_source_info_list)
#define pa_context_get_state TESSAREL_PULSE_REDIRECT(pa_context_get_state)
#define pa_context_new TESSAREL_PULSE_REDIRECT(pa_context_new)
#define pa_context_set_state_callback TESSAREL_PULSE_REDIRECT(pa_context_set_state_callback)
#define pa_context_unref TESSAREL_PULSE_REDIRECT(pa_context_unref)
#define pa_glib_mainloop_free TESSAREL_PULSE_REDIRECT(pa_glib_mainloop_free)
#define pa_glib_mainloop_get_api TESSAREL_PULSE_REDIRECT(pa_glib_mainloop_get_api)
#define pa_glib_mainloop_new TESSAREL_PULSE_REDIRECT(pa_glib_mainloop_new)
#define pa_operation_unref TESSAREL_PULSE_REDIRECT(pa_operation_unref)
#define pa_stream_connect_record TESSAREL_PULSE_REDIRECT(pa_stream_connect_record)
#define pa_stream_disconnect TESSAREL_PULSE_REDIRECT(pa_stream_disconnect)
#define pa_stream_drop TESSAREL_PULSE_REDIRECT(pa_stream_drop)
#define pa_stream_get_state TESSAREL_PULSE_REDIRECT(pa_stream_get_state)
#define pa_stream_new TESSAREL_PULSE_REDIRECT(pa_stream_new)
#define pa_stream_peek TESSAREL_PULSE_REDIRECT(pa_stream_peek)
#define pa_stream_readable_size TESSAREL_PULSE_REDIRECT(pa_stream_readable_size)
#define pa_stream_set_read_callback TESSAREL_PULSE_REDIRECT(pa_stream_set_read_callback)
#define pa_stream_set_state_callback TESSAREL_PULSE_REDIRECT(pa_stream_set_state_callback)
#define pa_stream_unref TESSAREL_PULSE_REDIRECT(pa_stream_unref)
#define pa_strerror TESSAREL_PULSE_REDIRECT(pa_strerror)
#endif
