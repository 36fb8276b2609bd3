#pragma once

#include "shared/src/theme/text_style.h"

namespace tessarel {

struct TextSettings {
  // What a text receives when its editing is completed.
  TextStyle textStyle;
};

}  // namespace tessarel
