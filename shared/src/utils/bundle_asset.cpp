/*
 * Follows the Linux /proc/self/exe link to the running binary, so the working directory plays no
 * part in the result.
 */
#include "shared/src/utils/bundle_asset.h"

#include <system_error>

namespace tessarel {

std::filesystem::path bundleAssetPath(std::string_view relative) {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return exe.parent_path() / "data/app_assets" / relative;
}

}  // namespace tessarel
