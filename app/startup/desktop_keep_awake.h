#pragma once

namespace tessarel {

// Holds the desktop session awake (no suspend, no idle blanking) through the running GtkApplication while `on`, and
// lets it go otherwise; without an application it does nothing. Main loop only.
void desktopKeepAwake(bool on);

}  // namespace tessarel
