#pragma once

#include <string>

namespace tessarel {

// Adds `css` to the default screen's sheets, just above the theme's, once per distinct text: layout rules a family
// of views needs whatever the theme is. Without a screen nothing is added and the next call tries again. Main loop
// only.
void addScreenStyleOnce(const std::string& css);

}  // namespace tessarel
