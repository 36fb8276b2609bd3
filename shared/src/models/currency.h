#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessarel {

// The currencies the client knows, in the fixed order that pickers list them and lookups walk them. The member
// is the lower-case code, except try_ ("TRY") and rmb, a second "CNY" after cny.
class Currency {
 public:
  enum Value : std::uint8_t {
    usd,
    eur,
    gbp,
    jpy,
    chf,
    cad,
    aud,
    nzd,
    cny,
    hkd,
    sgd,
    krw,
    twd,
    thb,
    myr,
    idr,
    php,
    vnd,
    inr,
    aed,
    sar,
    qar,
    kwd,
    bhd,
    omr,
    ils,
    egp,
    zar,
    ngn,
    kes,
    nok,
    sek,
    dkk,
    pln,
    czk,
    huf,
    ron,
    bgn,
    hrk,
    rub,
    uah,
    try_,
    brl,
    mxn,
    ars,
    clp,
    cop,
    pen,
    uyu,
    rmb,
    xau,
    xag,
    xpd,
    xpt,
    btc,
    eth,
    isk,
    lkr,
    pkr,
    bdt,
    npr,
    mmk,
    lak,
    khr,
    bnd,
    fjd,
    top,
    wst,
    vuv,
    sbd,
    pgk,
    mad,
    tnd,
    dzd,
    lyd,
    sdg,
    etb,
    ugx,
    tzs,
    rwf,
    bif,
    djf,
    sos,
    mzn,
    zmw,
    mwk,
    bwp,
    nad,
    szl,
    lsl,
    mur,
    scr,
    gmd,
    sll,
    lrd,
    ghs,
    cve,
    stn,
    ang,
    aoa,
    kzt,
    uzs,
    kgs,
    tjs,
    tmt,
    afn,
    xcd,
    bbd,
    bmd,
    bzd,
    kyd,
    jmd,
    ttd,
    xpf,
    xdr,
    all,
    bam,
    mkd,
    rsd,
    mdl,
    gel,
    amd,
    azn,
    byn,
    gtq,
    hnl,
    nio,
    crc,
    pab,
    dop,
    htg,
    cup,
    bob,
    pyg,
    gyd,
    srd,
    fkp,
    gip,
    shp,
    jep,
    ggp,
    imp
  };

  constexpr Currency(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // The first member whose code equals the text, ignoring letter case but not blanks; none and any other text
  // give usd.
  [[nodiscard]] static Currency fromString(std::optional<std::string_view> code);
  // Every member in table order.
  [[nodiscard]] static std::span<const Currency> values();

  // Upper case, "USD".
  [[nodiscard]] std::string_view code() const;
  [[nodiscard]] std::string_view displayName() const;
  [[nodiscard]] std::string_view symbol() const;
  // The symbol, or the code when the symbol is empty.
  [[nodiscard]] std::string_view displaySymbol() const;
  // "Currency.usd".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

}  // namespace tessarel
