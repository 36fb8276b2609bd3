#pragma once

#include <memory>

#include "app/widgets/share/share_config.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class RecordItem;

// The share dialog's settings for a record, titled with its display title: the roster of the record's file (held in
// memory, changed in place), and, only when the record has a file id, a restricted link that may turn public (the
// public link's state asked once per opening) and the e-mail to a viewer. Its requests reach the server through the
// container's HTTP client as they run. `container` outlives the dialog.
[[nodiscard]] ShareConfig recordShareConfig(platform::ProviderContainer& container, const RecordItem& record,
                                            bool canManage);

}  // namespace tessarel
