/*
 * Passes hold and release requests to an installed callback and remembers the last one in a single
 * process-wide record, so that repeats are dropped.
 */
#include "app/services/platform/recording_keep_awake.h"

namespace tessarel {

namespace {

struct KeepAwakeHold {
  RecordingKeepAwake::Inhibit inhibit;
  bool on = false;
};

KeepAwakeHold& keepAwakeHold() {
  static KeepAwakeHold hold;
  return hold;
}

}  // namespace

void RecordingKeepAwake::install(Inhibit inhibit) {
  KeepAwakeHold& hold = keepAwakeHold();
  // The outgoing callback must release its hold while it is still here to be called.
  if (hold.on && hold.inhibit) hold.inhibit(false);
  hold.on = false;
  hold.inhibit = std::move(inhibit);
}

void RecordingKeepAwake::set(bool on) {
  KeepAwakeHold& hold = keepAwakeHold();
  if (hold.on == on) return;
  hold.on = on;
  if (hold.inhibit) hold.inhibit(on);
}

}  // namespace tessarel
