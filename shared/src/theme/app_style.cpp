#include "shared/src/theme/app_style.h"

namespace tessarel {

std::string_view appStyleName(AppStyle style) {
  switch (style) {
    case AppStyle::material:
      return "material";
    case AppStyle::neumorphic:
      return "neumorphic";
    case AppStyle::cupertino:
      break;
  }
  return "cupertino";
}

std::optional<AppStyle> appStyleFromName(std::string_view name) {
  for (AppStyle style : {AppStyle::material, AppStyle::cupertino, AppStyle::neumorphic}) {
    if (appStyleName(style) == name) return style;
  }
  return std::nullopt;
}

std::string appStyleText(AppStyle style) { return "AppStyle." + std::string(appStyleName(style)); }

std::string_view appStyleLabel(AppStyle style) {
  switch (style) {
    case AppStyle::material:
      return "Aurora";
    case AppStyle::neumorphic:
      return "Velvet";
    case AppStyle::cupertino:
      break;
  }
  return "Crystal";
}

}  // namespace tessarel
