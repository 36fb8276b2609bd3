#!/usr/bin/env bash
# check_includes_test.sh SOURCE_DIR: the include check passes includes from the same or a lower layer, placing a
# folder by the kind in its name or its parents' names, and fails an include from a layer above, one that runs upward
# between sibling folders, a test header, an unplaced folder, and a REST client included by a view folder (or one
# inside it).
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

write_source() {  # write_source FILE INCLUDED...
  mkdir -p "$work/$(dirname "$1")"
  local file=$1
  shift
  printf '#include "%s"\n' "$@" >"$work/$file"
}
check() { "$source_dir/scripts/check-includes" "$work"; }

write_source platform/async/future.h
write_source shared/src/api/client.cpp shared/src/api/client.h platform/async/future.h '<vector>'
write_source shared/src/models/chat/message.cpp shared/src/api/client.h shared/src/models/record.h
write_source canvas/src/controllers/controller.cpp canvas/src/controllers/actions/action.h
write_source canvas/src/controllers/actions/action.cpp canvas/src/controllers/controller.h
check >/dev/null || { echo "FAIL: includes from below, from a placed parent and within a layer failed: $(check)"; exit 1; }

write_source platform/async/future.cpp shared/src/api/client.h
if output=$(check); then echo "FAIL: an include from a folder above passed"; exit 1; fi
grep -q "platform/async/future.cpp:1: platform/async includes shared/src/api/client.h" <<<"$output" ||
  { echo "FAIL: unexpected report: $output"; exit 1; }
rm "$work/platform/async/future.cpp"

# Folders nobody listed, placed by their kind: a new screen may include a new widgets folder, not the other way.
write_source app/widgets/gauges/gauge.cpp app/services/providers/jobs.h app/core/route_paths.h
write_source app/screens/jobs/widgets/board.cpp app/widgets/gauges/gauge.h
write_source app/screens/jobs/jobs_screen.cpp app/screens/jobs/widgets/board.h app/services/jobs/flows.h
check >/dev/null || { echo "FAIL: includes between folders placed by their kind failed: $(check)"; exit 1; }
write_source app/widgets/gauges/gauge.cpp app/screens/jobs/jobs_screen.h
if output=$(check); then echo "FAIL: a widget including a screen passed"; exit 1; fi
grep -q "gauge.cpp:1: app/widgets/gauges includes app/screens/jobs/jobs_screen.h from a layer above it" <<<"$output" ||
  { echo "FAIL: unexpected report: $output"; exit 1; }
rm "$work/app/widgets/gauges/gauge.cpp"

# A view inside the services shares the widgets' layer, and still may not reach the widgets from there.
write_source app/services/jobs/widgets/pill.cpp app/widgets/gauges/gauge.h
if output=$(check); then echo "FAIL: an include upward between siblings passed"; exit 1; fi
grep -q "pill.cpp:1: app/services/jobs/widgets includes app/widgets/gauges/gauge.h, upward from app/services to its\
 sibling app/widgets" <<<"$output" || { echo "FAIL: unexpected report: $output"; exit 1; }
rm "$work/app/services/jobs/widgets/pill.cpp"

write_source app/things/thing.cpp app/core/route_paths.h
if output=$(check); then echo "FAIL: a folder of no known kind passed"; exit 1; fi
grep -q "app/things is not placed" <<<"$output" || { echo "FAIL: unexpected report: $output"; exit 1; }
rm "$work/app/things/thing.cpp"

write_source shared/src/api/fake.cpp tests/support/fake_backend.h
check >/dev/null && { echo "FAIL: a product file including a test header passed"; exit 1; }
rm "$work/shared/src/api/fake.cpp"

write_source nowhere/thing.cpp platform/async/future.h
if output=$(check); then echo "FAIL: an unplaced folder passed"; exit 1; fi
grep -q "nowhere is not placed" <<<"$output" || { echo "FAIL: unexpected report: $output"; exit 1; }
rm "$work/nowhere/thing.cpp"

write_source app/screens/records/card.cpp shared/src/models/share_link_mode.h app/services/records/flows.h
check >/dev/null || { echo "FAIL: a view including a record type and flows failed: $(check)"; exit 1; }
for client in app/services/api/records_share_api.h app/services/api/public_share_link_once.h \
  app/services/api/snapshot_service.h shared/src/api/http_client_wrapper.h; do
  write_source app/screens/reports/widgets/tab.cpp "$client"
  if output=$(check); then echo "FAIL: a view including $client passed"; exit 1; fi
  grep -q "tab.cpp:1: the view folder app/screens/reports/widgets includes the REST client $client" <<<"$output" ||
    { echo "FAIL: unexpected report: $output"; exit 1; }
done
echo "ok"
