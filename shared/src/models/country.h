#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessarel {

// The countries offered by the profile and sign-up forms, in picker order. The United Kingdom's code is "UK".
class Country {
 public:
  enum Value : std::uint8_t {
    au,
    nz,
    us,
    ca,
    ar,
    at,
    be,
    br,
    cl,
    co,
    cz,
    dk,
    eg,
    fj,
    fi,
    fr,
    de,
    id,
    ie,
    il,
    it,
    jp,
    my,
    mx,
    nl,
    ng,
    no,
    pe,
    ph,
    pl,
    sa,
    sg,
    za,
    kr,
    es,
    se,
    ch,
    th,
    ae,
    uk,
    vn
  };

  constexpr Country(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // The first member whose code equals the text ignoring letter case; none and any other text give au.
  [[nodiscard]] static Country fromString(std::optional<std::string_view> code);
  [[nodiscard]] static std::span<const Country> values();

  [[nodiscard]] std::string_view code() const;
  [[nodiscard]] std::string_view displayName() const;
  // "Country.au".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

}  // namespace tessarel
