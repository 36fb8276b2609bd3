#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/mailbox/models/mailbox_folder.h"
#include "shared/src/mailbox/models/mailbox_message.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

struct ThemeData;

// A label operation the user chose for the ticked messages.
struct MailboxLabelChoice {
  MailboxBatchOp op = MailboxBatchOp::addLabel;
  std::string name;
};

// The "Labels" dialog over the overlay above `context`: each label with "Add" ("label_add_<name>") and "Remove"
// ("label_remove_<name>"), and a new name ("label_new_name") that "Create" ("label_create") or Enter adds, trimmed;
// a blank name leaves the dialog open. "Close" and a barrier tap give none. Fails as showOverlayDialog without an
// overlay. Main loop only.
[[nodiscard]] platform::Future<std::optional<MailboxLabelChoice>> showMailboxLabelDialog(
    Gtk::Widget& context, std::vector<MailboxLabel> labels, const ThemeData& theme);

}  // namespace tessarel
