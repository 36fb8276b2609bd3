#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/services/shared/file_share_flows.h"
#include "app/widgets/share/share_config.h"
#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class AssessmentFile;

// The name one file is shared under: its name, else "this file".
[[nodiscard]] std::string fileShareTitle(const AssessmentFile& file);
// A selection's: the one file's name (else "file"), or the count followed by " files".
[[nodiscard]] std::string fileBatchShareTitle(const SharedFiles& files);

// The share dialog's settings for one stored file: only the roster of the file's roles, held in memory and changed
// in place, with e-mail invitations to the file. Each change goes through the signed-in client of `container`;
// `onChanged` runs after each change that succeeded, so the caller reads its files again. `container` outlives the
// dialog.
[[nodiscard]] ShareConfig fileShareConfig(platform::ProviderContainer& container, std::shared_ptr<AssessmentFile> file,
                                          bool canManage, std::function<void()> onChanged);
// The same for a selection: each person once, changes made on every file, owners never removed, no e-mail
// invitations.
[[nodiscard]] ShareConfig fileBatchShareConfig(platform::ProviderContainer& container, SharedFiles files,
                                               bool canManage, std::function<void()> onChanged);

// Show the dialog over `context`; complete when it closes.
[[nodiscard]] platform::Future<void> showFileShareDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                                         bool canManage, std::shared_ptr<AssessmentFile> file,
                                                         std::function<void()> onChanged);
[[nodiscard]] platform::Future<void> showFileBatchShareDialog(Gtk::Widget& context,
                                                              platform::ProviderContainer& container, bool canManage,
                                                              SharedFiles files, std::function<void()> onChanged);

}  // namespace tessarel
