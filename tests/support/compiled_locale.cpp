/*
 * Compiles a locale into the sandbox with localedef, then switches the process to it for the
 * object's lifetime. The constructor first gets the compiled directory, then points LOCPATH at its
 * parent and loads the locale by name. Failures along the way end up in skipReason_, and previous_
 * is set only while there is a locale to restore.
 */
#include "tests/support/compiled_locale.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "tests/support/sandbox.h"

namespace tessarel::test {

namespace {

// The constructor compares the reason with this text to tell a missing tool from a failed
// compilation.
constexpr std::string_view kNoLocaledef = "localedef is not installed";

bool runningOnCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

// Compiles the locale once per process; the reason it could not, or none.
std::optional<std::string> compile(const std::filesystem::path& directory, const std::string& source,
                                   const std::string& charmap, const std::string& name) {
  // A directory of that name counts as a finished compilation, so later objects for the same
  // locale skip localedef.
  if (std::filesystem::exists(directory / name)) return std::nullopt;
  gchar* localedef = g_find_program_in_path("localedef");
  if (localedef == nullptr) return std::string(kNoLocaledef);
  std::filesystem::create_directories(directory);
  const std::string output = (directory / name).string();
  gchar* argv[] = {localedef,
                   const_cast<gchar*>("--no-archive"),
                   const_cast<gchar*>("-i"),
                   const_cast<gchar*>(source.c_str()),
                   const_cast<gchar*>("-f"),
                   const_cast<gchar*>(charmap.c_str()),
                   const_cast<gchar*>(output.c_str()),
                   nullptr};
  gchar* errors = nullptr;
  gint status = 0;
  GError* error = nullptr;
  const bool ran = g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr, nullptr, &errors,
                                &status, &error);
  g_free(localedef);
  std::optional<std::string> failure;
  // GLib sets the error only when the spawn itself failed; a localedef that ran and failed is
  // known by its wait status, and its stderr gives the reason.
  if (!ran) {
    failure = std::string("localedef did not run: ") + error->message;
    g_error_free(error);
  } else if (!g_spawn_check_wait_status(status, nullptr)) {
    failure = std::string("localedef failed: ") + (errors != nullptr ? errors : "");
  }
  g_free(errors);
  return failure;
}

}  // namespace

CompiledLocale::CompiledLocale(const std::string& source, const std::string& charmap) {
  const std::filesystem::path directory = sandboxDir() / "locales";
  const std::string name = source + "." + charmap;
  skipReason_ = compile(directory, source, charmap, name);
  if (!skipReason_) {
    // A null locale only queries. The string is copied because a later setlocale may overwrite the
    // one returned.
    previous_ = std::setlocale(LC_ALL, nullptr);
    // LOCPATH has to be set before setlocale, which looks the name up there, such as
    // "de_DE.ISO-8859-1".
    g_setenv("LOCPATH", directory.c_str(), TRUE);
    if (std::setlocale(LC_ALL, name.c_str()) == nullptr) {
      skipReason_ = "the compiled locale " + name + " does not load";
      // A failed setlocale changes nothing, so the destructor has nothing to restore.
      previous_.reset();
    }
  }
  // Only a missing tool is a reason to skip, and not on CI, which must never pass by skipping.
  if (skipReason_ && (*skipReason_ != kNoLocaledef || runningOnCi())) ADD_FAILURE() << *skipReason_;
}

CompiledLocale::~CompiledLocale() {
  if (previous_) std::setlocale(LC_ALL, previous_->c_str());
  g_unsetenv("LOCPATH");
}

}  // namespace tessarel::test
