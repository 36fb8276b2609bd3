#include "engine/project.h"

#include <system_error>

namespace engine {

std::shared_ptr<Project> Project::create() {
  std::error_code error;
  auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  auto dir = error ? std::filesystem::current_path() : executable.parent_path();
  return createAt(dir);
}

std::shared_ptr<Project> Project::createAt(std::filesystem::path bundleDir) {
  return std::shared_ptr<Project>(new Project(std::move(bundleDir)));
}

void Project::setEntrypointArguments(const char* const* argv) {
  arguments_.clear();
  for (; argv && *argv; ++argv) arguments_.emplace_back(*argv);
}

std::filesystem::path Project::applicationLibraryPath() const { return bundleDir_ / "lib" / kApplicationLibrary; }

std::filesystem::path Project::assetsDir() const { return bundleDir_ / "data" / kAssetDirectory; }

}  // namespace engine
