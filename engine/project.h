#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Where the application library and its assets live, and what the application is started with.
// The default layout is the bundle beside the running executable: lib/libappcore.so and
// data/app_assets/.
class Project {
 public:
  static constexpr const char* kAssetDirectory = "app_assets";
  static constexpr const char* kApplicationLibrary = "libappcore.so";

  [[nodiscard]] static std::shared_ptr<Project> create();
  [[nodiscard]] static std::shared_ptr<Project> createAt(std::filesystem::path bundleDir);

  // Copies a NULL-terminated argument vector; null clears the arguments.
  void setEntrypointArguments(const char* const* argv);
  [[nodiscard]] const std::vector<std::string>& entrypointArguments() const { return arguments_; }

  // The alternative renderer is accepted for the embedding interface's sake; this engine has one.
  void setAlternativeRenderer(bool enabled) { alternativeRenderer_ = enabled; }
  [[nodiscard]] bool alternativeRenderer() const { return alternativeRenderer_; }

  [[nodiscard]] const std::filesystem::path& bundleDir() const { return bundleDir_; }
  [[nodiscard]] std::filesystem::path applicationLibraryPath() const;
  [[nodiscard]] std::filesystem::path assetsDir() const;

 private:
  explicit Project(std::filesystem::path bundleDir) : bundleDir_(std::move(bundleDir)) {}

  std::filesystem::path bundleDir_;
  std::vector<std::string> arguments_;
  bool alternativeRenderer_ = false;
};

}  // namespace engine
