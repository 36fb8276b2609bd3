/*
 * Turns one stored file, or a selection of files, into the settings of a share dialog whose access
 * section is a roster panel. The panel is made only when the section's builder runs, so the
 * lambdas own copies of the file pointers and the change callback, while the container is held by
 * reference. Adding, removing and changing a role run through one helper that obtains the
 * signed-in client, awaits the change and then notifies the caller. The two variants differ in
 * their texts, in the operations they call and in how they treat a role change.
 */
#include "app/widgets/files/file_share_dialog.h"

#include <utility>
#include <vector>

#include "app/services/providers/sent_through_client.h"
#include "app/widgets/share/share_dialog.h"
#include "app/widgets/share/user_role_team_panel.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {
namespace {

// The caller hears only of changes that went through: a failure reaches the panel before `onChanged` would run.
// `change` takes the signed-in client and gives the change's future.
template <class Change>
platform::Future<void> changedThroughClient(platform::ProviderContainer& container, Change change,
                                            std::function<void()> onChanged) {
  // A failed change is rethrown by this await, which leaves the coroutine before the notification
  // below.
  co_await sentThroughClient(fileShareClient(container), std::move(change));
  // An empty std::function would throw when called, so a caller may pass none.
  if (onChanged) onChanged();
}

UserRoleTeamPanelTexts fileTexts() {
  // These are the wordings for a single file. The batch variant starts from them and replaces the
  // subtitle, the duplicate message and the removal question, so a change to the other texts shows
  // in both dialogs.
  return {.title = "Shared Users",
          .subtitle = "Manage users and their access levels for this file.",
          .readOnlySubtitle = "View shared users. Only users who can edit this assessment can manage file access.",
          .emptyText = "No shared users yet",
          .addHint = "Add people by name or email",
          .duplicateMessage = "This user already has access to this file",
          .removeTitle = "Remove File Access",
          .removeConfirmation = "Are you sure you want to remove {name} from this file?"};
}

}  // namespace

std::string fileShareTitle(const AssessmentFile& file) {
  // An unset name and an empty one are treated alike.
  return file.name && !file.name->empty() ? *file.name : "this file";
}

std::string fileBatchShareTitle(const SharedFiles& files) {
  // Three files give "3 files" and an empty selection gives "0 files"; just a selection of exactly
  // one goes on to use a name.
  if (files.size() != 1) return std::to_string(files.size()) + " files";
  const auto& only = files.front();
  // The single entry may be a null pointer, which falls back to "file" like a missing name does.
  return only && only->name && !only->name->empty() ? *only->name : "file";
}

ShareConfig fileShareConfig(platform::ProviderContainer& container, std::shared_ptr<AssessmentFile> file,
                            bool canManage, std::function<void()> onChanged) {
  // The file pointer is copied into the builder and again into the callbacks, so the file lives as
  // long as the panel can still use it. The callbacks work on this shared object, not on a copy of
  // the file.
  ShareAccessSection access{.builder = [&container, file, canManage, onChanged]() -> Gtk::Widget* {
    UserRoleTeamPanelOptions options{
        .texts = fileTexts(),
        .embedded = true,
        .canManage = canManage,
        .loadUsers = [file] { return file->getAssessmentFileUsers(); },
        .container = &container,
        .onAddUser =
            [&container, file, onChanged](std::shared_ptr<User> user, Role role) {
              return changedThroughClient(
                  container,
                  [file, user = std::move(user), role](auto client) mutable {
                    // The lambda is mutable because it moves the user out of its own capture; that
                    // makes it good for one call. The file is captured as a copy and passed on as
                    // one.
                    return inviteToFile(std::move(client), file, std::move(user), role);
                  },
                  onChanged);
            },
        .onRemoveUser =
            [&container, file, onChanged](std::shared_ptr<UserRole> userRole) {
              return changedThroughClient(
                  container,
                  [file, userRole = std::move(userRole)](auto client) mutable {
                    return removeFileUser(std::move(client), file, std::move(userRole));
                  },
                  onChanged);
            },
        .onUpdateRole =
            [&container, onChanged](std::shared_ptr<UserRole> userRole, Role role) {
              // Here the role entry alone identifies what to change, so the file is not captured,
              // unlike in the add and remove callbacks.
              return changedThroughClient(
                  container,
                  [userRole = std::move(userRole), role](auto client) mutable {
                    return updateFileUserRole(std::move(client), std::move(userRole), role);
                  },
                  onChanged);
            },
        .inviteTarget =
            ShareInviteTarget{
                .entityType = ShareInviteEntityType::record, .entityId = file->id.value_or(""), .label = "this file"},
    };
    return Gtk::make_managed<UserRoleTeamPanel>(std::move(options));
  }};
  // `file` is dereferenced here without a test, so it must not be null. The builder above took a
  // copy, which is why the pointer is still usable at this point.
  return ShareConfig{.title = fileShareTitle(*file), .container = &container, .access = std::move(access)};
}

ShareConfig fileBatchShareConfig(platform::ProviderContainer& container, SharedFiles files, bool canManage,
                                 std::function<void()> onChanged) {
  std::string title = fileBatchShareTitle(files);
  ShareAccessSection access{.builder = [&container, files, canManage, onChanged]() -> Gtk::Widget* {
    // A fresh set of texts is made on each run of the builder, so the replacements below don't
    // touch the single-file dialog.
    UserRoleTeamPanelTexts texts = fileTexts();
    texts.subtitle = "Manage users and their access levels for the selected files.";
    texts.duplicateMessage = "This user already has access to at least one selected file";
    texts.removeConfirmation = "Are you sure you want to remove {name} from the selected files?";
    UserRoleTeamPanelOptions options{
        .texts = std::move(texts),
        .embedded = true,
        .canManage = canManage,
        .loadUsers = [files] { return sharedUsersOf(files); },
        .container = &container,
        .onAddUser =
            [&container, files, onChanged](std::shared_ptr<User> user, Role role) {
              return changedThroughClient(
                  container,
                  [files, user = std::move(user), role](auto client) mutable {
                    // Adding a person applies one role to the whole selection; the files are
                    // captured by value, so the set being changed is the one the dialog was opened
                    // with.
                    return shareFilesWithUser(std::move(client), files, std::move(user), role);
                  },
                  onChanged);
            },
        .onRemoveUser =
            [&container, files, onChanged](std::shared_ptr<UserRole> userRole) {
              return changedThroughClient(
                  container,
                  [files, userRole = std::move(userRole)](auto client) mutable {
                    return removeUserFromFiles(std::move(client), files, std::move(userRole));
                  },
                  onChanged);
            },
        .onUpdateRole =
            [&container, files, onChanged](std::shared_ptr<UserRole> userRole, Role role) {
              // A batch role change needs the person, not just the role entry. Without one, a
              // completed future is returned: nothing is sent and `onChanged` does not run.
              if (!userRole || !userRole->user) return platform::Future<void>::ready();
              return changedThroughClient(
                  container,
                  [files, user = userRole->user, role](auto client) mutable {
                    // The role is changed by sharing the files again with the same user and the
                    // new role, because the entry in the roster stands for the person across
                    // several files. This is the same operation that adding a user calls.
                    return shareFilesWithUser(std::move(client), files, std::move(user), role);
                  },
                  onChanged);
            },
    };
    return Gtk::make_managed<UserRoleTeamPanel>(std::move(options));
  }};
  return ShareConfig{.title = std::move(title), .container = &container, .access = std::move(access)};
}

platform::Future<void> showFileShareDialog(Gtk::Widget& context, platform::ProviderContainer& container, bool canManage,
                                           std::shared_ptr<AssessmentFile> file, std::function<void()> onChanged) {
  // The file and the callback are moved into the configuration, whose builder keeps them for the
  // dialog.
  return ShareDialog::show(context, fileShareConfig(container, std::move(file), canManage, std::move(onChanged)));
}

platform::Future<void> showFileBatchShareDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                                bool canManage, SharedFiles files, std::function<void()> onChanged) {
  return ShareDialog::show(context, fileBatchShareConfig(container, std::move(files), canManage, std::move(onChanged)));
}

}  // namespace tessarel
