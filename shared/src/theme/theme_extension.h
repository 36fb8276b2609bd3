#pragma once

namespace tessarel {

// A typed record that travels with a theme and blends while the theme animates. lerp() on each kind
// takes any extension: one of another kind leaves the receiver unchanged. Copy-with-changes is the
// records' ordinary value copy.
class ThemeExtension {
 public:
  virtual ~ThemeExtension() = default;
};

}  // namespace tessarel
