#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

// The three visual styles. Stored by name; wherever a style is absent, cupertino applies.
enum class AppStyle { material, cupertino, neumorphic };

inline constexpr AppStyle kDefaultAppStyle = AppStyle::cupertino;

// The wire form: "material", "cupertino", "neumorphic".
[[nodiscard]] std::string_view appStyleName(AppStyle style);
// The wire form read back; none for anything else.
[[nodiscard]] std::optional<AppStyle> appStyleFromName(std::string_view name);
// "AppStyle.material" and so on.
[[nodiscard]] std::string appStyleText(AppStyle style);
// The settings panel's label: "Aurora", "Crystal", "Velvet".
[[nodiscard]] std::string_view appStyleLabel(AppStyle style);

}  // namespace tessarel
