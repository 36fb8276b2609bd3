#pragma once

#include "shared/src/logging/screen_notice.h"

namespace cadix {

// The hub's controllers hand their outcomes to their views through the one notice queue of the app.
using ControllerNotice = tessarel::ScreenNotice;
template <class Notice = ControllerNotice>
using ControllerNotices = tessarel::Notices<Notice>;

}  // namespace cadix
