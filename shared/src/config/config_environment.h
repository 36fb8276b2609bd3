#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

// One of the three backend environments, in this order: dev, test, prod.
class ConfigEnvironment {
 public:
  enum Member { dev, test, prod };

  constexpr ConfigEnvironment(Member member) : member_(member) {}  // NOLINT: implicit, so members read as values

  // The first member whose value is exactly `text` (case-sensitive, untrimmed); none for anything else.
  [[nodiscard]] static std::optional<ConfigEnvironment> fromValue(std::string_view text);
  [[nodiscard]] static constexpr std::array<ConfigEnvironment, 3> values() { return {dev, test, prod}; }

  [[nodiscard]] Member member() const { return member_; }
  // "dev", "test" or "prod": the persisted and logged text.
  [[nodiscard]] std::string_view value() const;
  // The name shown in the environment selector.
  [[nodiscard]] std::string_view label() const;
  // "ConfigEnvironment.dev".
  [[nodiscard]] std::string toString() const;

  friend constexpr bool operator==(ConfigEnvironment a, ConfigEnvironment b) { return a.member_ == b.member_; }

 private:
  Member member_;
};

}  // namespace tessarel
