#!/usr/bin/env bash
# check_odr_test.sh SOURCE_DIR CXX: the build's one-definition check fails on two classes of one qualified name in
# two folder libraries and passes namespaces, nested classes and templates that only share a prefix.
set -euo pipefail
source_dir=$1
cxx=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

library() {  # library NAME SOURCE
  printf '%s\n' "$2" >"$work/$1.cpp"
  "$cxx" -std=c++20 -c "$work/$1.cpp" -o "$work/$1.o"
  ar rcs "$work/lib$1.a" "$work/$1.o"
}

library one 'namespace tessarel { class Twice { public: int list() const; }; int Twice::list() const { return 1; }
             int freeOne() { return 1; }
             template <class T> struct Box { T get() const; }; template <> int Box<int>::get() const { return 1; }
             struct Outer { struct Core { ~Core(); }; }; Outer::Core::~Core() {} }'
library two 'namespace tessarel { class Twice { public: explicit Twice(int); int rename(); }; Twice::Twice(int) {}
             int Twice::rename() { return 2; } int freeTwo() { return 2; }
             template <class T> struct Box { T get() const; }; template <> long Box<long>::get() const { return 2; } }'
library three 'namespace tessarel { struct Outer { int size() const; }; int Outer::size() const { return 3; } }'

if output=$("$source_dir/scripts/check-odr" "$source_dir" "$work/libone.a" "$work/libtwo.a"); then
  echo "FAIL: two classes named tessarel::Twice passed the check"
  exit 1
fi
grep -q "two classes named tessarel::Twice" <<<"$output" || { echo "FAIL: unexpected report: $output"; exit 1; }
[ "$(grep -c "two classes" <<<"$output")" = 1 ] || { echo "FAIL: more than Twice was reported: $output"; exit 1; }
"$source_dir/scripts/check-odr" "$source_dir" "$work/libone.a" "$work/libthree.a" ||
  { echo "FAIL: a class and a nested class of the same outer name were taken for two classes"; exit 1; }
echo "ok"
