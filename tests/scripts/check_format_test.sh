#!/usr/bin/env bash
# check_format_test.sh SOURCE_DIR: the format check looks only at the C++ files the checked-out commit changes (a
# merge commit at all it brings in), and still works in a clone without history.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
repo=$work/repo
mkdir -p "$repo/scripts"
cp "$source_dir/scripts/check-format" "$repo/scripts/"
cp "$source_dir/.clang-format" "$repo/"
cd "$repo"
git init -q -b main .
git config user.email test@example.invalid
git config user.name test
commit() { git add -A && git commit -q -m "$1"; }
formatted='int main() { return 0; }'
drifted='int   main( ) {return 0;}'

printf '%s\n' "$formatted" >a.cpp
commit first
printf '%s\n' "$drifted" >old.cpp
commit "drift that came before"
printf '%s\n%s\n' "$formatted" '// changed' >a.cpp
commit "a formatted change"
scripts/check-format >/dev/null || { echo "FAIL: drift outside the change failed the check"; exit 1; }

git checkout -q -b side
printf '%s\n' "$drifted" >b.cpp
commit "an unformatted file on a branch"
git checkout -q main
git merge -q --no-ff -m merge side
if output=$(scripts/check-format); then
  echo "FAIL: a merge that brings an unformatted file passed"
  exit 1
fi
grep -q "b.cpp" <<<"$output" || { echo "FAIL: the report does not name b.cpp: $output"; exit 1; }
grep -q "old.cpp" <<<"$output" && { echo "FAIL: a file the merge did not change was reported: $output"; exit 1; }

git clone -q "file://$repo" "$work/full"
(cd "$work/full" && ! scripts/check-format >/dev/null) || { echo "FAIL: a full clone passed the merge"; exit 1; }
git clone -q --depth 1 "file://$repo" "$work/shallow"
(cd "$work/shallow" && ! scripts/check-format >/dev/null) || { echo "FAIL: a clone without history passed"; exit 1; }
rm -f old.cpp b.cpp
commit "tidy"
git clone -q --depth 1 "file://$repo" "$work/clean"
(cd "$work/clean" && scripts/check-format >/dev/null) || { echo "FAIL: a formatted clone without history failed"; exit 1; }
echo "ok"
