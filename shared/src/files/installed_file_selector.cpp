/*
 * Keeps one process-wide selector pointer, which it does not own: an installed selector must
 * outlive its use.
 */
#include "shared/src/files/installed_file_selector.h"

namespace tessarel {
namespace {

platform::FileSelectorClient* installed = nullptr;

}  // namespace

void InstalledFileSelector::install(platform::FileSelectorClient* selector) { installed = selector; }

platform::FileSelectorClient* InstalledFileSelector::get() { return installed; }

}  // namespace tessarel
