// The sanitizers' defaults for every program of the sanitizer build; the environment's ASAN_OPTIONS,
// UBSAN_OPTIONS and LSAN_OPTIONS still override them for a run by hand.

#define TESSAREL_SANITIZER_DEFAULT extern "C" __attribute__((visibility("default"), used)) const char*

// Use after return is checked too: coroutines and callbacks are where a frame's storage outlives its call. The
// system libraries have no frame pointers, so allocations are traced through the unwind tables: a leak report then
// names the library that allocated, which is what lsan.supp matches. That trace is what the window tests spend most
// of their time on, frame by frame of the toolkit's deep stacks: 16 frames instead of the default 30 halve their
// time and still reach from the system library that allocated into our code.
TESSAREL_SANITIZER_DEFAULT __asan_default_options() {
  return "halt_on_error=1:detect_stack_use_after_return=1:detect_leaks=1:fast_unwind_on_malloc=0:"
         "malloc_context_size=16";
}

TESSAREL_SANITIZER_DEFAULT __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

TESSAREL_SANITIZER_DEFAULT __lsan_default_options() {
  return "print_suppressions=0:suppressions=" TESSAREL_LSAN_SUPPRESSIONS;
}
