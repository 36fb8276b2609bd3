#pragma once

#include <gtkmm/box.h>

#include <map>
#include <memory>
#include <string>

#include "hub/models/cadix_config.h"
#include "hub/models/cadix_scope.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The module's section navigation at the side, 212 wide: the module's header, one item per section with its
// pending count ("cadix_rail_item_<id>", read as "Task flow, 3 pending"), stand-alone the utilities ("rail_files",
// "rail_contacts", "rail_settings"), the drawing key, and stand-alone the account foot ("rail_appearance",
// "rail_profile", "rail_settings_shortcut", "sign_out_button"). Named "cadix_rail". Main loop only; the container
// outlives the rail.
class CadixRail : public Gtk::Box {
 public:
  static constexpr int kWidth = 212;

  CadixRail(tessarel::platform::ProviderContainer& container, CadixScope scope,
            std::shared_ptr<const CadixConfig> config);

 protected:
  // Exactly its width, whatever its labels would like.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;

 private:
  void fillItems();

  tessarel::platform::ProviderContainer& container_;
  CadixScope scope_;
  std::shared_ptr<const CadixConfig> config_;
  Gtk::Box* items_ = nullptr;
};

// The narrow stand-alone form: a 44 high strip of the sections with their counts and, stand-alone, a "More" menu
// ("rail_overflow"). Named "cadix_rail_strip". Main loop only.
class CadixRailStrip : public Gtk::Box {
 public:
  CadixRailStrip(tessarel::platform::ProviderContainer& container, CadixScope scope,
                 std::shared_ptr<const CadixConfig> config);

 private:
  void fillItems();

  tessarel::platform::ProviderContainer& container_;
  CadixScope scope_;
  std::shared_ptr<const CadixConfig> config_;
  Gtk::Box* items_ = nullptr;
};

// The section counts as the rail shows them: none while loading, failed or unavailable.
[[nodiscard]] std::map<std::string, std::int64_t> railPendingCounts(tessarel::platform::ProviderContainer& container);

}  // namespace cadix
