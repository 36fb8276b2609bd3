#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessarel {

// Telephone dialling codes, ascending, North America first. Canada shares us.
class CountryCallingCode {
 public:
  enum Value : std::uint8_t {
    us,
    eg,
    za,
    nl,
    be,
    fr,
    es,
    it,
    ch,
    at,
    uk,
    dk,
    se,
    no,
    pl,
    de,
    pe,
    mx,
    ar,
    br,
    cl,
    co,
    my,
    au,
    id,
    ph,
    nz,
    sg,
    th,
    jp,
    kr,
    vn,
    ng,
    ie,
    fi,
    cz,
    fj,
    sa,
    ae,
    il
  };

  constexpr CountryCallingCode(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // The member of a two-letter country code in any letter case ("CA" gives us); any other text gives au.
  [[nodiscard]] static CountryCallingCode fromCountryCode(std::string_view countryCode);
  [[nodiscard]] static std::span<const CountryCallingCode> values();

  // A stored telephone taken apart as a profile reads it: one that begins with the dial code of au, nz or us gives
  // that member and the text after the code; any other gives none (the caller keeps it whole).
  struct Split;
  [[nodiscard]] static std::optional<Split> split(std::string_view telephone);

  // "+64".
  [[nodiscard]] std::string_view dialCode() const;
  [[nodiscard]] std::string_view displayName() const;
  // "CountryCallingCode.nz".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

struct CountryCallingCode::Split {
  CountryCallingCode code;
  std::string national;

  bool operator==(const Split&) const = default;
};

}  // namespace tessarel
