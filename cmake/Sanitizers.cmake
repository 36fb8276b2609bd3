# The second build of the tests (TESSAREL_SANITIZE), of every test program: every target under AddressSanitizer and
# UndefinedBehaviorSanitizer, stopping at the first fault. -Og and line tables only keep it quick to build (at -O1
# every file took a third longer) while the reports still name files and lines. The null and alignment checks are
# left out: they made every file build half as long again, a null dereference still stops the program here as a
# fault, and the machines it runs on do not trap on alignment. The vptr check is left out too: WebKit's
# JavaScriptCore, which we do not build, releases its own shared pointers through the instrumented copy of libstdc++'s
# inline code that our programs export, and the check then reports its objects as being of no valid type.
add_compile_options(-fsanitize=address,undefined -fno-sanitize=null,alignment,vptr -fno-sanitize-recover=all
  -fno-omit-frame-pointer -Og -g1 -gz)
add_link_options(-fsanitize=address,undefined)

# Every program of this build starts with the options and suppressions of tests/sanitizer, also when a test
# starts it as a child process or when it is run by hand.
add_library(tessarel_sanitizer_options OBJECT ${PROJECT_SOURCE_DIR}/tests/sanitizer/sanitizer_options.cpp)
target_compile_definitions(tessarel_sanitizer_options PRIVATE
  TESSAREL_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tests/sanitizer/lsan.supp")
link_libraries("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:tessarel_sanitizer_options>")
