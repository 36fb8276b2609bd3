#pragma once

#include <string>

#include "hub/features/project_hub/intercept/intercept_register_list.h"

namespace cadix {

struct CadixOverride;

// A project's standing overrides in reply order ("override_<id>": the premise in quotes with its chips, the
// structured premise, the byline and, while active, "Release" ("override_release_<id>")), then "+ Override"
// ("override_add") or the open form ("override_form"). Named "OverrideRegisterBody". Main loop only; `container`
// outlives the register.
class OverrideRegisterBody : public InterceptRegisterList {
 public:
  OverrideRegisterBody(tessarel::platform::ProviderContainer& container, std::string projectId);

 protected:
  [[nodiscard]] Rows rows() override;
  [[nodiscard]] Gtk::Widget* openForm() override;

 private:
  Gtk::Widget* row(const CadixOverride& standingOverride);
};

}  // namespace cadix
