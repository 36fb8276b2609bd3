// The sanitizers' defaults for every program of the sanitizer build; the environment's ASAN_OPTIONS,
// UBSAN_OPTIONS and LSAN_OPTIONS still override them for a run by hand.

#define TESSAREL_SANITIZER_DEFAULT extern "C" __attribute__((visibility("default"), used)) const char*

// Use after return is checked too: coroutines and callbacks are where a frame's storage outlives its call. The
// system libraries have no frame pointers, so allocations are traced through the unwind tables: a leak report then
// names the library that allocated, which is what lsan.supp matches. That tracing is most of the suite's time, so
// it stops at 16 frames, which still reach every suppressed caller.
TESSAREL_SANITIZER_DEFAULT __asan_default_options() {
  return "halt_on_error=1:detect_stack_use_after_return=1:detect_leaks=1:fast_unwind_on_malloc=0:"
         "malloc_context_size=16";
}

TESSAREL_SANITIZER_DEFAULT __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

TESSAREL_SANITIZER_DEFAULT __lsan_default_options() {
  return "print_suppressions=0:suppressions=" TESSAREL_LSAN_SUPPRESSIONS;
}
