#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "shared/src/models/line_item_type.h"
#include "shared/src/theme/box_decoration.h"
#include "shared/src/theme/color.h"
#include "shared/src/theme/theme_data.h"

// How the line-item views name and colour an item's type and its depth in the tree. Plain values of the theme, read
// where a view binds, so that a dark theme gives the palette's lightened colours.
namespace tessarel::LineItemsComponents {

// "SOQ", "Material", ..., "Site Service", ..., "Milestone".
[[nodiscard]] std::string_view typeLabel(LineItemType type);
// The label of a wire value read with LineItemType::fromString (unknown and none read as Material).
[[nodiscard]] std::string_view typeLabelOf(const std::optional<std::string>& wireValue);
// The badge colour: the semantic palette's entry for most types, the primary colour for groups, a fixed cyan for
// stories.
[[nodiscard]] Color typeColor(const ThemeData& theme, LineItemType type);
// The icon-font name of the type's glyph; labour and task share one.
[[nodiscard]] std::string_view typeIconName(LineItemType type);

// The palette's chart colours at 2, 0, 1, 5 and 3: emerald, blue, violet, red, amber in the light theme.
[[nodiscard]] std::array<Color, 5> depthColors(const ThemeData& theme);
// depthColors at depth modulo 5, a negative depth counting from the end.
[[nodiscard]] Color depthAccent(const ThemeData& theme, int depth);
// The accent's tinted surface: 8 % fill (36 % in a dark theme that is not material), 25 % border.
[[nodiscard]] BoxDecoration depthSurface(const ThemeData& theme, int depth);

}  // namespace tessarel::LineItemsComponents
