/*
 * Shows GTK's native dialogs for opening files, choosing a folder and saving, and answers each
 * call with the chosen path or paths. A request builds the dialog and parks its call and result in
 * a Pending tied to the signal connection; the response handler takes them back, closes the dialog
 * and answers. A save also produces the file, either by copying a local source or by writing
 * decoded bytes, and answers only when that asynchronous work has finished. The pointer to the
 * open dialog is the state that turns a second request away.
 */
#include "plugins/file_selector/file_selector_plugin.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kChannel = "tessarel/file_selector";

// Gives an empty string for a missing key, a value that is no string, or arguments that are no
// object, so callers treat "absent" and "empty" alike.
std::string text(const nlohmann::json& arguments, const char* key) {
  if (!arguments.is_object()) return {};
  auto it = arguments.find(key);
  return it != arguments.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Decodes standard base64 text; the bytes of a save arrive so inside the JSON call.
std::vector<guchar> base64Bytes(const std::string& encoded) {
  gsize length = 0;
  guchar* data = g_base64_decode(encoded.c_str(), &length);
  // The bytes are copied into the vector, so GLib's buffer can be freed right away.
  std::vector<guchar> bytes(data, data + length);
  g_free(data);
  return bytes;
}

// Turns each accepted type group into one filter of the dialog. Entries of the wrong type are
// skipped, so a malformed group does not fail the call.
void addFilters(GtkFileChooser* chooser, const nlohmann::json& arguments) {
  if (!arguments.is_object()) return;
  auto groups = arguments.find("acceptedTypeGroups");
  if (groups == arguments.end() || !groups->is_array()) return;
  for (const auto& group : *groups) {
    if (!group.is_object()) continue;
    GtkFileFilter* filter = gtk_file_filter_new();
    std::string label = text(group, "label");
    gtk_file_filter_set_name(filter, label.empty() ? "Files" : label.c_str());
    if (auto extensions = group.find("extensions"); extensions != group.end() && extensions->is_array()) {
      for (const auto& extension : *extensions) {
        if (!extension.is_string()) continue;
        // Patterns are matched case-sensitively, so both cases of each letter are given.
        std::string pattern = "*.";
        // "txt" becomes "*.[tT][xX][tT]" and "7z" becomes "*.7[zZ]"; characters other than ASCII
        // letters stay as they are.
        for (char c : extension.get<std::string>()) {
          if (g_ascii_isalpha(c)) {
            pattern += '[';
            pattern += g_ascii_tolower(c);
            pattern += g_ascii_toupper(c);
            pattern += ']';
          } else {
            pattern += c;
          }
        }
        gtk_file_filter_add_pattern(filter, pattern.c_str());
      }
    }
    if (auto types = group.find("mimeTypes"); types != group.end() && types->is_array()) {
      for (const auto& type : *types) {
        if (type.is_string()) gtk_file_filter_add_mime_type(filter, type.get<std::string>().c_str());
      }
    }
    // The chooser takes over the filter's floating reference, so there is no unref here.
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

// One dialog at a time: a request while one is open fails with "multiple_request".
struct FileSelector {
  GtkWidget* view = nullptr;
  // Owned here from creation until the response; null means that a new dialog may open.
  GtkFileChooserNative* active = nullptr;

  ~FileSelector() {
    if (active) {
      // Destroying a native dialog hides it but does not release our reference, hence the separate
      // unref.
      gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(active));
      g_object_unref(active);
    }
  }

  // Picks the dialog's kind from the method name, fills it from the arguments and shows it without
  // blocking; the answer comes later from onResponse.
  void handle(engine::MethodCall call, engine::MethodResult result) {
    GtkFileChooserAction action;
    const char* defaultConfirm;
    if (call.method == "openFile" || call.method == "openFiles") {
      action = GTK_FILE_CHOOSER_ACTION_OPEN;
      defaultConfirm = "_Open";
    } else if (call.method == "saveFile") {
      action = GTK_FILE_CHOOSER_ACTION_SAVE;
      defaultConfirm = "_Save";
    } else if (call.method == "getDirectoryPath") {
      action = GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
      defaultConfirm = "_Select";
    } else {
      result.notImplemented();
      return;
    }
    // Comes after the method check, so an unknown method is answered as not implemented even while
    // a dialog is open.
    if (active) {
      result.error("multiple_request", "A file dialog is already open");
      return;
    }
    const auto& args = call.arguments;
    std::string confirm = text(args, "confirmButtonText");
    std::string title = text(args, "title");
    // A widget outside any window gets the topmost widget it sits in, perhaps itself, so the
    // result is tested before it serves as the parent.
    GtkWidget* toplevel = view ? gtk_widget_get_toplevel(view) : nullptr;
    active = gtk_file_chooser_native_new(title.empty() ? nullptr : title.c_str(),
                                         GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr, action,
                                         confirm.empty() ? defaultConfirm : confirm.c_str(), "_Cancel");
    auto* chooser = GTK_FILE_CHOOSER(active);
    gtk_file_chooser_set_select_multiple(chooser, call.method == "openFiles");
    if (action == GTK_FILE_CHOOSER_ACTION_SAVE) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (auto dir = text(args, "initialDirectory"); !dir.empty())
      gtk_file_chooser_set_current_folder(chooser, dir.c_str());
    // A suggested name makes sense only for a save; GTK accepts a current name only in the modes
    // that create something.
    if (auto name = text(args, "suggestedName"); !name.empty() && action == GTK_FILE_CHOOSER_ACTION_SAVE) {
      gtk_file_chooser_set_current_name(chooser, name.c_str());
    }
    addFilters(chooser, args);

    // The call is moved from here on, so `args`, which refers into it, must not be read below.
    auto pending = new Pending{this, std::move(call), std::move(result)};
    // The connection owns the Pending: its destroy notify deletes it once the handler is
    // disconnected or the dialog goes away.
    g_signal_connect_data(
        active, "response", G_CALLBACK(&FileSelector::onResponse), pending,
        [](gpointer data, GClosure*) { delete static_cast<Pending*>(data); }, GConnectFlags(0));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(active));
  }

  // What a response needs to find its way back to the request that opened the dialog.
  struct Pending {
    FileSelector* owner;
    engine::MethodCall call;
    engine::MethodResult result;
  };

  static void onResponse(GtkNativeDialog* dialog, gint response, Pending* pending) {
    FileSelector* self = pending->owner;
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    const bool accepted = response == GTK_RESPONSE_ACCEPT;
    // Cancelling answers null, or an empty list for "openFiles", and counts as success rather than
    // an error.
    nlohmann::json answer = nullptr;
    if (pending->call.method == "openFiles") {
      answer = nlohmann::json::array();
      if (accepted) {
        GSList* files = gtk_file_chooser_get_filenames(chooser);
        for (GSList* item = files; item; item = item->next) answer.push_back(static_cast<char*>(item->data));
        g_slist_free_full(files, g_free);
      }
    } else if (accepted) {
      // GTK gives null when the choice has no local path; the answer then stays null.
      if (char* path = gtk_file_chooser_get_filename(chooser)) {
        answer = path;
        g_free(path);
      }
    }
    // Everything still needed is copied out of `pending` now, since it must not be used after the
    // disconnect below.
    engine::MethodResult result = pending->result;
    const bool save = pending->call.method == "saveFile";
    std::string data = text(pending->call.arguments, "data");
    const std::string source = text(pending->call.arguments, "sourcePath");
    // The dialog goes before the answer, so the caller may open the next one at once.
    self->active = nullptr;
    g_signal_handlers_disconnect_by_data(dialog, pending);  // frees pending
    gtk_native_dialog_destroy(dialog);
    g_object_unref(dialog);
    // Empty bytes still make an empty file: the caller is told the place holds them.
    if (save && answer.is_string() && !source.empty()) {
      copyFile(source, answer.get<std::string>(), result);
    } else if (save && answer.is_string()) {
      // Without "data" the text is empty, and an empty file is written.
      writeBytes(answer.get<std::string>(), base64Bytes(data), result);
    } else {
      result.success(answer);
    }
  }

  // Copies the caller's local file off the main loop through GIO and answers the path once the copy is complete. The
  // copy gets the permissions of a new file there, not the source's (a private temporary's are the owner's alone).
  static void copyFile(const std::string& source, const std::string& path, engine::MethodResult result) {
    struct Copy {
      std::string path;
      engine::MethodResult result;
    };
    // Carries the path and result to the completion callback, which owns it through the unique_ptr
    // and frees it on success and on failure.
    auto* copy = new Copy{path, std::move(result)};
    GFile* from = g_file_new_for_path(source.c_str());
    GFile* to = g_file_new_for_path(path.c_str());
    g_file_copy_async(
        from, to, GFileCopyFlags(G_FILE_COPY_OVERWRITE | G_FILE_COPY_TARGET_DEFAULT_PERMS), G_PRIORITY_DEFAULT, nullptr,
        nullptr, nullptr,
        [](GObject* source, GAsyncResult* res, gpointer data) {
          std::unique_ptr<Copy> copy(static_cast<Copy*>(data));
          GError* error = nullptr;
          if (g_file_copy_finish(G_FILE(source), res, &error)) {
            copy->result.success(copy->path);
          } else {
            copy->result.error("write_failed", error->message);
            g_error_free(error);
          }
        },
        copy);
    // GIO holds its own references while the copy runs, so these can go at once.
    g_object_unref(from);
    g_object_unref(to);
  }

  // Writes off the main loop through GIO and answers the path when the bytes are on disk.
  static void writeBytes(const std::string& path, std::vector<guchar> bytes, engine::MethodResult result) {
    // Keeps the contents referenced until the write has finished; the callback releases them.
    struct Write {
      std::string path;
      GBytes* bytes;
      engine::MethodResult result;
    };
    // GIO refuses a null buffer, which is what a copy of no bytes gives.
    GBytes* contents = bytes.empty() ? g_bytes_new_static("", 0) : g_bytes_new(bytes.data(), bytes.size());
    auto* write = new Write{path, contents, std::move(result)};
    GFile* file = g_file_new_for_path(path.c_str());
    // No etag is passed, so a change made to the file in the meantime does not stop the write, and
    // FALSE means no backup is made.
    g_file_replace_contents_bytes_async(
        file, contents, nullptr, FALSE, G_FILE_CREATE_REPLACE_DESTINATION, nullptr,
        [](GObject* source, GAsyncResult* res, gpointer data) {
          std::unique_ptr<Write> write(static_cast<Write*>(data));
          GError* error = nullptr;
          if (g_file_replace_contents_finish(G_FILE(source), res, nullptr, &error)) {
            write->result.success(write->path);
          } else {
            write->result.error("write_failed", error->message);
            g_error_free(error);
          }
          // Runs on both outcomes, while `write` still exists; the unique_ptr deletes it at the
          // end of the callback.
          g_bytes_unref(write->bytes);
        },
        write);
    g_object_unref(file);
  }
};

}  // namespace

// The view must be set before a call arrives, as handle takes the parent window from it. The
// registrar keeps the selector, and the handler holds only a plain pointer to it.
void file_selector_plugin_register_with_registrar(engine::PluginRegistrar* registrar) {
  auto selector = std::make_shared<FileSelector>();
  selector->view = registrar->view();
  registrar->keep(selector);
  FileSelector* raw = selector.get();
  registrar->addChannel(kChannel).setMethodCallHandler(
      [raw](engine::MethodCall call, engine::MethodResult result) { raw->handle(std::move(call), std::move(result)); });
}
