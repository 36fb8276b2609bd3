/* The one C interface between the engine and the application library. libappcore.so exports
 * ENGINE_APP_ENTRY_SYMBOL; the engine's view loads it from the bundle and calls it once on the GTK
 * main loop. The application links nothing of the engine: all it reaches is in this header. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <gtk/gtk.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ENGINE_ENTRY_ABI_VERSION 1
#define ENGINE_APP_ENTRY_SYMBOL "engine_app_main"

typedef struct EngineResponder EngineResponder;

/* Receives the answer to a message sent on a channel; an empty answer (size 0) means that nothing
 * handles the channel or the method. Called once, on the main loop. */
typedef void (*EngineReplyFn)(void* user_data, const uint8_t* data, size_t size);

/* Receives a message for a channel the application handles; it must answer exactly once through
 * EngineHostApi.respond, now or later. */
typedef void (*EngineMessageFn)(void* user_data, const uint8_t* data, size_t size, EngineResponder* responder);

typedef struct EngineHostApi {
  void* messenger;
  void (*send)(void* messenger, const char* channel, const uint8_t* data, size_t size, EngineReplyFn reply,
               void* user_data);
  /* A null handler removes the channel's handler. */
  void (*set_handler)(void* messenger, const char* channel, EngineMessageFn handler, void* user_data);
  /* Answers a message and frees the responder; size 0 answers "not implemented". */
  void (*respond)(EngineResponder* responder, const uint8_t* data, size_t size);
} EngineHostApi;

typedef struct EngineEntryContext {
  int abi_version;
  int argc;
  const char* const* argv; /* the entry-point arguments, without the program name */
  GtkWidget* view;         /* a GtkContainer: the application adds its one root widget to it */
  const char* bundle_dir;
  const char* assets_dir; /* bundle_dir/data/app_assets */
  const EngineHostApi* host;
} EngineEntryContext;

/* Answers 0 when the application started; any other value is the exit status of a start that failed, after the
 * application has said why on stderr. The engine then ends the application (engine::applicationExitStatus). */
typedef int (*EngineAppMainFn)(const EngineEntryContext* context);

#ifdef __cplusplus
}
#endif
