#pragma once

#include <gtkmm/box.h>

#include <filesystem>
#include <string>

#include "app/core/changelog.h"
#include "platform/async/cancellation_scope.h"
#include "shared/src/theme/color.h"

namespace tessarel {

// How a change's category is badged: its label, its colour and its line-icon glyph.
struct ChangeCategoryBadge {
  const char* label;
  Color color;
  char32_t icon;
};
[[nodiscard]] ChangeCategoryBadge changeCategoryBadge(ChangeCategory category);

// The versions newest first by compareVersions; equal versions keep the changelog's order. A heading that is not
// made of dotted numbers sorts after every version, in the changelog's order.
[[nodiscard]] Changelog versionsNewestFirst(Changelog changelog);

// The "About" tab: the application's changelog under "Changelog", one card per version newest first, each entry
// with its category badge and its markdown (selectable, links not followed). While it loads, a spinner; a failed
// load reads "Failed to load changelog: " and the error. Loads again each time it is made. Named "AboutTab".
// Main loop only.
class AboutTab : public Gtk::Box {
 public:
  // `assetsDir` holds "assets/changelog.md" (the bundle's data/app_assets).
  explicit AboutTab(std::filesystem::path assetsDir);

 private:
  void showChangelog(const Changelog& changelog);
  void showFailure(const std::string& error);

  Gtk::Box* column_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
