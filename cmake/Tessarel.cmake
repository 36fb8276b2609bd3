# The helpers through which every folder declares its targets, so that no central file lists sources.

# Unity builds: each library and test program compiles its sources in batches of files included into one translation
# unit, so that the headers they share are read once a batch instead of once a file. Files of one batch share their
# file-scope names: two files defining one helper of the same name in an anonymous namespace fail to compile, and the
# error names both files; rename the helper of one (or fold the two into a shared one). A batch is a run of files in
# sorted order, so a new file may bring two others into one batch. TESSAREL_UNITY_BUILD=OFF compiles every file alone.
option(TESSAREL_UNITY_BUILD "Compile the sources of each target in batches" ON)
# A library's batch of 16 files builds about a sixth quicker than two of 8, a test program's about a quarter; a
# library's batch of 32 about a fifth quicker again than two of 16. Each test file of a program of more than eight
# keeps its names in a namespace named after the file (tessarel::<file>_test around the file's anonymous namespace),
# so that two files' helpers of one name never meet in a batch.
# Named anew when it grew from 16, so that a build directory configured before does not keep the 16 in its cache.
set(TESSAREL_LIBRARY_BATCH_SIZE 32 CACHE STRING "Source files in one batch of a folder library")
# The folders (and the folders inside them) whose libraries keep batches of 16, and the files (regular expressions of
# their paths) that compile alone: their files still share file-local names that a batch of 32 brings together. A
# folder or file leaves its list once its library builds in batches of 32.
set(TESSAREL_LIBRARY_BATCH_OF_16 tools/dev_backend)
set(TESSAREL_UNITY_ALONE)
# Named anew when it grew from 8, so that a build directory configured before does not keep the 8 in its cache.
set(TESSAREL_TEST_BATCH_SIZE 16 CACHE STRING "Source files in one batch of a test program")
# The test programs whose files still share helpers of one name: batches of 8 keep those files apart.
set(TESSAREL_TEST_BATCH_OF_8 shared_mailbox_widgets shared_widgets_files)
set(TESSAREL_TEST_SHUFFLE_SEED 1231 CACHE STRING "The seed of the shuffled run of each whole test program")
if(TESSAREL_UNITY_BUILD)
  # GCC takes a file included into a batch for a header, and warns of every class in it that holds a type of the
  # file's anonymous namespace, as it would rightly do for a header.
  add_compile_options(-Wno-subobject-linkage)
endif()

# Test code is compiled for a quick build: it needs no optimisation to test the optimised product code it links, and
# a failing test names its file and line without debug information. At -O0 a test file builds about a fifth quicker
# than at -Og, in the sanitizer build too, whose reports still name the product code's lines.
if(NOT DEFINED TESSAREL_TEST_COMPILE_OPTIONS)
  set(TESSAREL_TEST_COMPILE_OPTIONS -O0 -g0)
endif()

# Sets the unity batches of TARGET, BATCH files each.
function(tessarel_unity target batch)
  if(TESSAREL_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
endfunction()

# Compiles TARGET as test code.
function(tessarel_test_code target)
  target_compile_options(${target} PRIVATE ${TESSAREL_TEST_COMPILE_OPTIONS})
endfunction()

# Adds every folder below DIR (DIR itself excluded) that holds a CMakeLists.txt, in sorted order. Folder files never add
# their own children: a new folder needs nothing but its own CMakeLists.txt.
function(tessarel_add_subdirectories dir)
  if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${dir})
    return()
  endif()
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(folder ${list_file} DIRECTORY)
    if(NOT folder STREQUAL ${PROJECT_SOURCE_DIR}/${dir})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${folder})
      add_subdirectory(${folder} ${CMAKE_BINARY_DIR}/${rel})
    endif()
  endforeach()
endfunction()

# Links TARGET to the toolkit and the JSON library as asked, with the given scope.
function(_tessarel_link_packages target scope gtkmm json)
  if(gtkmm)
    target_link_libraries(${target} ${scope} PkgConfig::GTKMM)
  endif()
  if(json)
    target_link_libraries(${target} ${scope} nlohmann_json::nlohmann_json)
  endif()
endfunction()

# Every target that precompiles one set of headers shares a single precompiled copy of that set, built by a target
# of its own (one for libraries, one for programs, which compile position-independent code differently): a copy per
# target took some 150 MB of disk each, which two builds side by side could not spare.
function(_tessarel_precompile target gtkmm json)
  set(headers)
  set(kind)
  get_target_property(type ${target} TYPE)
  # Every test file reads the test framework's headers, some three CPU-seconds a batch when parsed anew.
  if(type STREQUAL EXECUTABLE)
    list(APPEND headers <gmock/gmock.h> <gtest/gtest.h>)
  endif()
  if(gtkmm)
    list(APPEND headers <gtkmm.h>)
    string(APPEND kind _gtkmm)
  endif()
  if(json)
    list(APPEND headers <nlohmann/json.hpp>)
    string(APPEND kind _json)
  endif()
  if(NOT headers)
    return()
  endif()
  if(type STREQUAL EXECUTABLE)
    set(host tessarel_pch${kind}_program)
  else()
    set(host tessarel_pch${kind}_library)
  endif()
  if(NOT TARGET ${host})
    set(source ${CMAKE_BINARY_DIR}/tessarel_pch_host.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
    # The programs that precompile headers are the test programs: their copy is compiled as test code, since a
    # precompiled header serves only files compiled with the same optimisation.
    if(type STREQUAL EXECUTABLE)
      add_executable(${host} ${source})
      tessarel_test_code(${host})
    else()
      add_library(${host} OBJECT ${source})
    endif()
    _tessarel_link_packages(${host} PRIVATE "${gtkmm}" "${json}")
    if(type STREQUAL EXECUTABLE)
      target_link_libraries(${host} PRIVATE GTest::gmock)
    endif()
    target_precompile_headers(${host} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# The layers of the source folders: cmake/folder_layers.txt, read through cmake/folder_layers.awk as
# scripts/check-includes reads it.
set(_tessarel_layers_file ${CMAKE_CURRENT_LIST_DIR}/folder_layers.txt)
set(_tessarel_layers_awk ${CMAKE_CURRENT_LIST_DIR}/folder_layers.awk)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_tessarel_layers_file}
                                                                                    ${_tessarel_layers_awk})

# Sets OUT to FOLDER followed by its parents, nearest first (relative to the source tree).
function(_tessarel_folder_and_parents folder out)
  set(chain)
  set(probe ${folder})
  while(NOT probe STREQUAL "")
    list(APPEND chain ${probe})
    if(probe MATCHES "/")
      get_filename_component(probe ${probe} DIRECTORY)
    else()
      set(probe "")
    endif()
  endwhile()
  set(${out} ${chain} PARENT_SCOPE)
endfunction()

# Sets OUT to the layer of FOLDER (relative to the source tree); 0 when the layers do not place it.
function(_tessarel_layer_of folder out)
  execute_process(COMMAND awk -v folders=${folder} -f ${_tessarel_layers_awk} ${_tessarel_layers_file}
                  OUTPUT_VARIABLE rank OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# Places the library NAME of the current folder in its layer and remembers the libraries it depends on, which
# _tessarel_check_layers compares once every folder is read. Tools, tests and benchmarks stand outside the layers.
function(_tessarel_place_library name deps)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder MATCHES "^(tools|tests|bench)/")
    return()
  endif()
  _tessarel_layer_of(${folder} rank)
  if(rank EQUAL 0)
    message(FATAL_ERROR "${folder} is not placed in cmake/folder_layers.txt")
  endif()
  set_property(GLOBAL PROPERTY TESSAREL_LAYER_${name} ${rank})
  set_property(GLOBAL PROPERTY TESSAREL_FOLDER_${name} ${folder})
  set_property(GLOBAL PROPERTY TESSAREL_DEPS_${name} "${deps}")
  set_property(GLOBAL APPEND PROPERTY TESSAREL_LAYERED_LIBS ${name})
endfunction()

function(_tessarel_check_layers)
  get_property(libs GLOBAL PROPERTY TESSAREL_LAYERED_LIBS)
  set(bad)
  foreach(lib IN LISTS libs)
    get_property(rank GLOBAL PROPERTY TESSAREL_LAYER_${lib})
    get_property(folder GLOBAL PROPERTY TESSAREL_FOLDER_${lib})
    get_property(deps GLOBAL PROPERTY TESSAREL_DEPS_${lib})
    foreach(dep IN LISTS deps)
      get_property(dep_rank GLOBAL PROPERTY TESSAREL_LAYER_${dep})
      if(dep_rank AND dep_rank GREATER rank)
        get_property(dep_folder GLOBAL PROPERTY TESSAREL_FOLDER_${dep})
        string(APPEND bad "\n  ${lib} (${folder}) depends on ${dep} (${dep_folder}), a folder above it")
      endif()
    endforeach()
  endforeach()
  if(bad)
    message(FATAL_ERROR "Library dependencies against the layers of cmake/folder_layers.txt:${bad}")
  endif()
endfunction()
cmake_language(DEFER CALL _tessarel_check_layers)

# Sets the unity batches of the library NAME of the current folder, from SOURCES, by the lists above.
function(_tessarel_library_batch name sources)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  _tessarel_folder_and_parents(${folder} chain)
  set(batch ${TESSAREL_LIBRARY_BATCH_SIZE})
  foreach(probe IN LISTS chain)
    if(probe IN_LIST TESSAREL_LIBRARY_BATCH_OF_16)
      set(batch 16)
    endif()
  endforeach()
  tessarel_unity(${name} ${batch})
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${path})
    foreach(pattern IN LISTS TESSAREL_UNITY_ALONE)
      if(rel MATCHES "${pattern}")
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()

# tessarel_library(NAME [GTKMM] [JSON] [NO_APPCORE] [SOURCES ...] [DEPS ...])
# A folder's static library; sources default to the folder's own .cpp files. GTKMM and JSON link the
# toolkit or the JSON library and precompile their headers. Unless NO_APPCORE, the library becomes
# part of libappcore.so.
function(tessarel_library name)
  cmake_parse_arguments(A "GTKMM;JSON;NO_APPCORE" "" "SOURCES;DEPS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  _tessarel_place_library(${name} "${A_DEPS}")
  # The C files are generated resources, one to a library, that share no headers with anything: they compile alone
  # and without the C++ precompiled header.
  set(c_sources ${A_SOURCES})
  list(FILTER c_sources INCLUDE REGEX "\\.c$")
  if(c_sources)
    set_source_files_properties(${c_sources} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
  endif()
  # In the sanitizer build a folder library is a shared one, in build-asan/lib: each of its test programs linked its
  # own instrumented copy of most of the tree (the plain build's copies alone took 10 GB), which no disk beside the
  # plain build held; with shared ones its every program and library take 7 GB. It makes only what its tests link,
  # not the application's library of every folder.
  if(TESSAREL_SANITIZE)
    add_library(${name} SHARED ${A_SOURCES})
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  _tessarel_link_packages(${name} PUBLIC "${A_GTKMM}" "${A_JSON}")
  _tessarel_precompile(${name} "${A_GTKMM}" "${A_JSON}")
  _tessarel_library_batch(${name} "${A_SOURCES}")
  if(NOT A_NO_APPCORE)
    set_property(GLOBAL APPEND PROPERTY TESSAREL_APPCORE_LIBS ${name})
  endif()
endfunction()

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/whole_program_runs.txt _tessarel_whole_pending REGEX "^pending ")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/whole_program_runs.txt)

# tessarel_tests(NAME [GTKMM] [JSON] [OWN_DISPLAY] [DEPS ...] [TIMEOUT seconds] [LOCKED_TESTS filter LOCK name]
#                [ENVIRONMENT VAR=value ...] [TESTS_IN subfolder])
# The folder's test executable NAME_tests from tests/<same path>/*_test.cpp, or from its subfolder TESTS_IN: a
# folder whose tests take many minutes in one process splits them into programs that run whole side by side. Each test runs in its own
# process with a private HOME, XDG and temporary directory (tests/support's main). The tests that the GoogleTest
# filter LOCKED_TESTS picks hold the CTest resource lock LOCK: what only one process of the machine can have at a
# time (fixed ports), so that those tests never run beside each other while the rest runs in parallel. ENVIRONMENT
# is set for this program's tests alone. OWN_DISPLAY runs each test on an X server of its own (for tests that read
# the focus, grab the pointer or own the clipboard, which tests beside them on one display would take).
function(tessarel_tests name)
  cmake_parse_arguments(A "GTKMM;JSON;OWN_DISPLAY" "TIMEOUT;LOCKED_TESTS;LOCK;TESTS_IN" "DEPS;ENVIRONMENT" ${ARGN})
  if(A_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tessarel_tests(${name}): unknown arguments ${A_UNPARSED_ARGUMENTS}")
  endif()
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(A_TESTS_IN)
    set(rel ${rel}/${A_TESTS_IN})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${rel}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  # A test's bound only ends one that hangs: a single test takes seconds, its slowest a minute under the sanitizers
  # beside a full run, and its own waits give up after 20 s (60 s sanitized, tests/support/run_loop.h) and say why.
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  set(exe ${name}_tests)
  add_executable(${exe} ${sources})
  target_link_libraries(${exe} PRIVATE ${A_DEPS} tessarel_test_support GTest::gmock)
  if(TARGET ${name})
    target_link_libraries(${exe} PRIVATE ${name})
  endif()
  _tessarel_link_packages(${exe} PRIVATE "${A_GTKMM}" "${A_JSON}")
  tessarel_test_code(${exe})
  # The Check build's test programs go without line tables and the static symbol table: each program links its own
  # copy of most of the tree, and those made three fifths of its 10 GB of programs, beside the sanitizer build's on
  # one disk. A failing test names its file and line without them, a crash still shows the exported names, and the
  # sanitizer build, which reports faults by line, keeps them.
  if(CMAKE_BUILD_TYPE STREQUAL "Check" AND NOT TESSAREL_SANITIZE)
    target_link_options(${exe} PRIVATE -Wl,--strip-all)
  endif()
  _tessarel_precompile(${exe} "${A_GTKMM}" "${A_JSON}")
  if(name IN_LIST TESSAREL_TEST_BATCH_OF_8)
    tessarel_unity(${exe} 8)
  else()
    tessarel_unity(${exe} ${TESSAREL_TEST_BATCH_SIZE})
  endif()
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  target_compile_definitions(${exe} PRIVATE
    TESSAREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TESSAREL_BUILD_DIR="${CMAKE_BINARY_DIR}"
    TESSAREL_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/${rel}")
  # The launcher goes in as the program's emulator, which discovery and every test use: the discovered tests'
  # properties cannot carry a list.
  set(launcher "")
  if(A_OWN_DISPLAY)
    list(APPEND launcher "${PROJECT_SOURCE_DIR}/tests/support/with_own_display")
    # Started without the launcher, the program starts itself again under it.
    target_sources(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/own_display/relaunch.cpp)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/support/own_display/relaunch.cpp
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
  endif()
  if(A_ENVIRONMENT)
    find_program(TESSAREL_ENV_PROGRAM env REQUIRED)
    list(APPEND launcher "${TESSAREL_ENV_PROGRAM}" ${A_ENVIRONMENT})
  endif()
  if(launcher)
    set_target_properties(${exe} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  endif()
  # Listing a sanitizer build's tests on a loaded machine takes longer than discovery's default 5 s.
  if(A_LOCKED_TESTS)
    gtest_discover_tests(${exe}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_PREFIX "${name}."
      TEST_FILTER "-${A_LOCKED_TESTS}"
      PROPERTIES TIMEOUT ${A_TIMEOUT})
    gtest_discover_tests(${exe}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_PREFIX "${name}."
      TEST_FILTER "${A_LOCKED_TESTS}"
      PROPERTIES TIMEOUT ${A_TIMEOUT} RESOURCE_LOCK ${A_LOCK})
  else()
    gtest_discover_tests(${exe}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_PREFIX "${name}."
      PROPERTIES TIMEOUT ${A_TIMEOUT})
  endif()
  # The whole program in one process as well, once in order and once shuffled with a fixed seed (in the test's
  # name): a test that passes only alone, on state an earlier one left, fails there. The plain build alone runs them.
  if(NOT TESSAREL_SANITIZE AND NOT "pending ${name}" IN_LIST _tessarel_whole_pending)
    foreach(order IN ITEMS in_order shuffled_seed_${TESSAREL_TEST_SHUFFLE_SEED})
      set(whole whole.${name}.${order})
      set(order_args "")
      if(NOT order STREQUAL "in_order")
        set(order_args --gtest_shuffle --gtest_random_seed=${TESSAREL_TEST_SHUFFLE_SEED})
      endif()
      add_test(NAME ${whole} COMMAND ${launcher} $<TARGET_FILE:${exe}> ${order_args})
      # Started before the single tests, so that the longest runs do not end the suite's run alone. The longest (the
      # routes', some 220 window tests) takes ten minutes beside a full run: its bound is half as long again.
      set_tests_properties(${whole} PROPERTIES TIMEOUT 900 LABELS whole COST 1000)
      if(A_LOCK)
        set_tests_properties(${whole} PROPERTIES RESOURCE_LOCK ${A_LOCK})
      endif()
    endforeach()
  endif()
endfunction()

# tessarel_benchmark(NAME [DEPS ...]): a Google Benchmark program built from bench/<NAME>.cpp-like
# sources in the current folder.
function(tessarel_benchmark name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/bin)
endfunction()

# A shared library of the bundle: lib/lib<NAME>.so, finding its neighbours beside itself.
function(tessarel_bundle_library name)
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${TESSAREL_BUNDLE_LIB_DIR}
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN"
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  # What nothing refers to goes: the JSON type's one instantiation compiles members that nothing calls.
  target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,--gc-sections)
endfunction()

# tessarel_plugin(NAME [SOURCES ...] [DEPS ...]): lib/lib<NAME>_plugin.so, speaking through its channel.
function(tessarel_plugin name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  set(target ${name}_plugin)
  add_library(${target} SHARED ${A_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC engine PRIVATE ${A_DEPS})
  tessarel_unity(${target} ${TESSAREL_LIBRARY_BATCH_SIZE})
  tessarel_bundle_library(${target})
  set_property(GLOBAL APPEND PROPERTY TESSAREL_PLUGINS ${target})
endfunction()

# Once the top-level file has defined libappcore.so from every folder library: each link of it checks that no two
# of those libraries hold a class of the same qualified name (which the linker would not report), and the check
# itself is tested.
function(_tessarel_check_one_definition)
  # The folder libraries of the sanitizer build are shared ones, whose symbols the dynamic loader binds once.
  if(NOT TARGET appcore OR TESSAREL_SANITIZE)
    return()
  endif()
  get_property(libs GLOBAL PROPERTY TESSAREL_APPCORE_LIBS)
  set(files)
  foreach(lib IN LISTS libs)
    list(APPEND files $<TARGET_FILE:${lib}>)
  endforeach()
  add_custom_command(TARGET appcore POST_BUILD
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-odr ${PROJECT_SOURCE_DIR} ${files}
    COMMENT "Checking the folder libraries of libappcore.so for two classes of one name"
    VERBATIM)
  add_test(NAME scripts.CheckOdrFailsOnTwoClassesOfOneName
    COMMAND ${PROJECT_SOURCE_DIR}/tests/scripts/check_odr_test.sh ${PROJECT_SOURCE_DIR} ${CMAKE_CXX_COMPILER})
endfunction()
cmake_language(DEFER CALL _tessarel_check_one_definition)
