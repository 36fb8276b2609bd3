#pragma once

#include <string>

#include "hub/features/project_hub/intercept/intercept_register_list.h"

namespace cadix {

struct CadixHoldPoint;

// A project's hold points in reply order ("hold_point_<id>": the "H" badge, the reason, the subject byline, "CATCHES
// n DRAFTS" while active, then "Release" ("hold_point_release_<id>") or "RELEASED"), then "+ Set a hold point"
// ("hold_point_add") or the open form ("hold_point_form"). Named "HoldPointList". Main loop only; `container`
// outlives the list.
class HoldPointList : public InterceptRegisterList {
 public:
  HoldPointList(tessarel::platform::ProviderContainer& container, std::string projectId);

 protected:
  [[nodiscard]] Rows rows() override;
  [[nodiscard]] Gtk::Widget* openForm() override;

 private:
  Gtk::Widget* row(const CadixHoldPoint& holdPoint);
};

}  // namespace cadix
