#!/usr/bin/env bash
# check_layers_test.sh SOURCE_DIR: configuring fails when a folder's library depends on the library of a folder
# above it (placed by its kind as the include check places it), or when a folder is not placed in the layers; it
# passes a dependency on a lower folder.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

library() {  # library FOLDER NAME DEPS...
  mkdir -p "$work/$1"
  echo "int ${2}_symbol() { return 0; }" >"$work/$1/$2.cpp"
  echo "tessarel_library($2 NO_APPCORE DEPS ${*:3})" >"$work/$1/CMakeLists.txt"
}
configure() {
  cat >"$work/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(layers CXX)
include($source_dir/cmake/Tessarel.cmake)
$(for folder in "$@"; do echo "add_subdirectory($folder)"; done)
CMAKE
  rm -rf "$work/build"
  cmake -S "$work" -B "$work/build" 2>&1
}

library platform/async platform_async
library shared/src/api shared_api platform_async
configure platform/async shared/src/api >/dev/null || { echo "FAIL: a dependency on a lower folder failed"; exit 1; }

library platform/async platform_async shared_api
if output=$(configure platform/async shared/src/api); then echo "FAIL: a dependency on a folder above passed"; exit 1; fi
grep -q "platform_async (platform/async) depends on shared_api (shared/src/api), a folder above it" <<<"$output" ||
  { echo "FAIL: unexpected report: $output"; exit 1; }

library app/services/jobs app_services_jobs platform_async
library app/widgets/gauges app_widgets_gauges app_services_jobs
configure platform/async app/services/jobs app/widgets/gauges >/dev/null ||
  { echo "FAIL: a widget library depending on a services library failed"; exit 1; }
library app/services/jobs app_services_jobs app_widgets_gauges
if output=$(configure platform/async app/services/jobs app/widgets/gauges); then
  echo "FAIL: a services library depending on a widget library passed"
  exit 1
fi
grep -q "app_services_jobs (app/services/jobs) depends on app_widgets_gauges (app/widgets/gauges), a folder above" \
  <<<"$output" || { echo "FAIL: unexpected report: $output"; exit 1; }

library platform/async platform_async
library nowhere nowhere_lib
if output=$(configure platform/async nowhere); then echo "FAIL: an unplaced folder passed"; exit 1; fi
grep -q "nowhere is not placed" <<<"$output" || { echo "FAIL: unexpected report: $output"; exit 1; }
echo "ok"
