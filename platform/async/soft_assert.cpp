/*
 * Reports a failed condition to one process-wide handler, or as a GLib warning when none is
 * installed, and returns the condition either way.
 */
#include "platform/async/soft_assert.h"

#include <glib.h>

#include <atomic>
#include <string>

namespace tessarel::platform {
namespace {

std::atomic<SoftAssertHandler> installedHandler{nullptr};

}  // namespace

bool softAssert(bool condition, std::string_view message, const std::source_location& where) {
  if (condition) return true;
  if (SoftAssertHandler handler = installedHandler.load()) {
    handler(message, where);
  } else {
    // A string_view need not end in a null character, which %s relies on, hence the copy.
    const std::string text(message);
    g_warning("Soft assertion failed at %s:%u: %s", where.file_name(), static_cast<unsigned>(where.line()),
              text.c_str());
  }
  return false;
}

SoftAssertHandler setSoftAssertHandler(SoftAssertHandler handler) { return installedHandler.exchange(handler); }

}  // namespace tessarel::platform
