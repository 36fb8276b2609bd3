/*
 * Holds the code, name and symbol of each currency in one constant table and answers every
 * Currency query from it. Text enters through fromString, which settles on a member, and the
 * accessors then use that member to reach its row. values exposes the same members as a sequence,
 * which other code can walk to search by code without the usd fallback. Nothing is modified after
 * compilation, so there is no setup step and no order of calls to respect.
 */
#include "shared/src/models/currency.h"

#include "shared/src/models/model_text.h"
#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// A constexpr table has to be built entirely at compile time, so it is ready before any run-time
// initialiser that might use it, and a row that cannot be evaluated as a constant stops the build.
// The called lambda confines the using-enum, which matters here because members such as all, top
// and imp are ordinary words that could clash with other names in the namespace.
constexpr auto kCurrencyMembers = [] {
  using enum Currency::Value;
  // Each row gives the member, its code, the member's name as text, the display name, a column
  // left at its default by the empty braces, and the symbol. The braces have to stay, because the
  // fields are filled by position and the symbol would otherwise land one column too early. Rows
  // follow the enum order, so a new currency goes to the same place in both lists. The enum is
  // stored in a std::uint8_t, which leaves room for at most 256 members. The member try_ carries
  // an underscore because try is a C++ keyword, while its code is still "TRY".
  return wireTable<Currency>("Currency",
                             {
                                 {usd, "USD", "usd", "United States Dollar", {}, "$"},
                                 {eur, "EUR", "eur", "Euro", {}, "€"},
                                 {gbp, "GBP", "gbp", "British Pound Sterling", {}, "£"},
                                 {jpy, "JPY", "jpy", "Japanese Yen", {}, "¥"},
                                 {chf, "CHF", "chf", "Swiss Franc", {}, "CHF"},
                                 {cad, "CAD", "cad", "Canadian Dollar", {}, "C$"},
                                 {aud, "AUD", "aud", "Australian Dollar", {}, "A$"},
                                 {nzd, "NZD", "nzd", "New Zealand Dollar", {}, "NZ$"},
                                 {cny, "CNY", "cny", "Chinese Yuan", {}, "¥"},
                                 {hkd, "HKD", "hkd", "Hong Kong Dollar", {}, "HK$"},
                                 {sgd, "SGD", "sgd", "Singapore Dollar", {}, "S$"},
                                 {krw, "KRW", "krw", "South Korean Won", {}, "₩"},
                                 {twd, "TWD", "twd", "Taiwan Dollar", {}, "NT$"},
                                 {thb, "THB", "thb", "Thai Baht", {}, "฿"},
                                 {myr, "MYR", "myr", "Malaysian Ringgit", {}, "RM"},
                                 {idr, "IDR", "idr", "Indonesian Rupiah", {}, "Rp"},
                                 {php, "PHP", "php", "Philippine Peso", {}, "₱"},
                                 {vnd, "VND", "vnd", "Vietnamese Dong", {}, "₫"},
                                 {inr, "INR", "inr", "Indian Rupee", {}, "₹"},
                                 {aed, "AED", "aed", "UAE Dirham", {}, "د.إ"},
                                 {sar, "SAR", "sar", "Saudi Riyal", {}, "﷼"},
                                 {qar, "QAR", "qar", "Qatari Riyal", {}, "﷼"},
                                 {kwd, "KWD", "kwd", "Kuwaiti Dinar", {}, "د.ك"},
                                 {bhd, "BHD", "bhd", "Bahraini Dinar", {}, ".د.ب"},
                                 {omr, "OMR", "omr", "Omani Rial", {}, "﷼"},
                                 {ils, "ILS", "ils", "Israeli Shekel", {}, "₪"},
                                 {egp, "EGP", "egp", "Egyptian Pound", {}, "£"},
                                 {zar, "ZAR", "zar", "South African Rand", {}, "R"},
                                 {ngn, "NGN", "ngn", "Nigerian Naira", {}, "₦"},
                                 {kes, "KES", "kes", "Kenyan Shilling", {}, "KSh"},
                                 {nok, "NOK", "nok", "Norwegian Krone", {}, "kr"},
                                 {sek, "SEK", "sek", "Swedish Krona", {}, "kr"},
                                 {dkk, "DKK", "dkk", "Danish Krone", {}, "kr"},
                                 {pln, "PLN", "pln", "Polish Zloty", {}, "zł"},
                                 {czk, "CZK", "czk", "Czech Koruna", {}, "Kč"},
                                 {huf, "HUF", "huf", "Hungarian Forint", {}, "Ft"},
                                 {ron, "RON", "ron", "Romanian Leu", {}, "lei"},
                                 {bgn, "BGN", "bgn", "Bulgarian Lev", {}, "лв"},
                                 {hrk, "HRK", "hrk", "Croatian Kuna", {}, "kn"},
                                 {rub, "RUB", "rub", "Russian Ruble", {}, "₽"},
                                 {uah, "UAH", "uah", "Ukrainian Hryvnia", {}, "₴"},
                                 {try_, "TRY", "try_", "Turkish Lira", {}, "₺"},
                                 {brl, "BRL", "brl", "Brazilian Real", {}, "R$"},
                                 {mxn, "MXN", "mxn", "Mexican Peso", {}, "$"},
                                 {ars, "ARS", "ars", "Argentine Peso", {}, "$"},
                                 {clp, "CLP", "clp", "Chilean Peso", {}, "$"},
                                 {cop, "COP", "cop", "Colombian Peso", {}, "$"},
                                 {pen, "PEN", "pen", "Peruvian Sol", {}, "S/"},
                                 {uyu, "UYU", "uyu", "Uruguayan Peso", {}, "$U"},
                                 {rmb, "CNY", "rmb", "Chinese Renminbi", {}, "¥"},
                                 {xau, "XAU", "xau", "Gold (Troy Ounce)", {}, "oz"},
                                 {xag, "XAG", "xag", "Silver (Troy Ounce)", {}, "oz"},
                                 {xpd, "XPD", "xpd", "Palladium (Troy Ounce)", {}, "oz"},
                                 {xpt, "XPT", "xpt", "Platinum (Troy Ounce)", {}, "oz"},
                                 {btc, "BTC", "btc", "Bitcoin", {}, "₿"},
                                 {eth, "ETH", "eth", "Ethereum", {}, "Ξ"},
                                 {isk, "ISK", "isk", "Icelandic Krona", {}, "kr"},
                                 {lkr, "LKR", "lkr", "Sri Lankan Rupee", {}, "₨"},
                                 {pkr, "PKR", "pkr", "Pakistani Rupee", {}, "₨"},
                                 {bdt, "BDT", "bdt", "Bangladeshi Taka", {}, "৳"},
                                 {npr, "NPR", "npr", "Nepalese Rupee", {}, "₨"},
                                 {mmk, "MMK", "mmk", "Myanmar Kyat", {}, "Ks"},
                                 {lak, "LAK", "lak", "Laotian Kip", {}, "₭"},
                                 {khr, "KHR", "khr", "Cambodian Riel", {}, "៛"},
                                 {bnd, "BND", "bnd", "Brunei Dollar", {}, "B$"},
                                 {fjd, "FJD", "fjd", "Fijian Dollar", {}, "FJ$"},
                                 {top, "TOP", "top", "Tongan Pa'anga", {}, "T$"},
                                 {wst, "WST", "wst", "Samoan Tala", {}, "WS$"},
                                 {vuv, "VUV", "vuv", "Vanuatu Vatu", {}, "VT"},
                                 {sbd, "SBD", "sbd", "Solomon Islands Dollar", {}, "SI$"},
                                 {pgk, "PGK", "pgk", "Papua New Guinea Kina", {}, "K"},
                                 {mad, "MAD", "mad", "Moroccan Dirham", {}, "د.م."},
                                 {tnd, "TND", "tnd", "Tunisian Dinar", {}, "د.ت"},
                                 {dzd, "DZD", "dzd", "Algerian Dinar", {}, "د.ج"},
                                 {lyd, "LYD", "lyd", "Libyan Dinar", {}, "ل.د"},
                                 {sdg, "SDG", "sdg", "Sudanese Pound", {}, "£"},
                                 {etb, "ETB", "etb", "Ethiopian Birr", {}, "Br"},
                                 {ugx, "UGX", "ugx", "Ugandan Shilling", {}, "USh"},
                                 {tzs, "TZS", "tzs", "Tanzanian Shilling", {}, "TSh"},
                                 {rwf, "RWF", "rwf", "Rwandan Franc", {}, "FRw"},
                                 {bif, "BIF", "bif", "Burundian Franc", {}, "FBu"},
                                 {djf, "DJF", "djf", "Djiboutian Franc", {}, "Fdj"},
                                 {sos, "SOS", "sos", "Somali Shilling", {}, "Sh"},
                                 {mzn, "MZN", "mzn", "Mozambican Metical", {}, "MT"},
                                 {zmw, "ZMW", "zmw", "Zambian Kwacha", {}, "ZK"},
                                 {mwk, "MWK", "mwk", "Malawian Kwacha", {}, "MK"},
                                 {bwp, "BWP", "bwp", "Botswana Pula", {}, "P"},
                                 {nad, "NAD", "nad", "Namibian Dollar", {}, "N$"},
                                 {szl, "SZL", "szl", "Swazi Lilangeni", {}, "L"},
                                 {lsl, "LSL", "lsl", "Lesotho Loti", {}, "L"},
                                 {mur, "MUR", "mur", "Mauritian Rupee", {}, "₨"},
                                 {scr, "SCR", "scr", "Seychellois Rupee", {}, "₨"},
                                 {gmd, "GMD", "gmd", "Gambian Dalasi", {}, "D"},
                                 {sll, "SLL", "sll", "Sierra Leonean Leone", {}, "Le"},
                                 {lrd, "LRD", "lrd", "Liberian Dollar", {}, "L$"},
                                 {ghs, "GHS", "ghs", "Ghanaian Cedi", {}, "₵"},
                                 {cve, "CVE", "cve", "Cape Verdean Escudo", {}, "$"},
                                 {stn, "STN", "stn", "São Tomé and Príncipe Dobra", {}, "Db"},
                                 {ang, "ANG", "ang", "Netherlands Antillean Guilder", {}, "ƒ"},
                                 {aoa, "AOA", "aoa", "Angolan Kwanza", {}, "Kz"},
                                 {kzt, "KZT", "kzt", "Kazakhstani Tenge", {}, "₸"},
                                 {uzs, "UZS", "uzs", "Uzbekistani Som", {}, "so'm"},
                                 {kgs, "KGS", "kgs", "Kyrgyzstani Som", {}, "с"},
                                 {tjs, "TJS", "tjs", "Tajikistani Somoni", {}, "SM"},
                                 {tmt, "TMT", "tmt", "Turkmenistani Manat", {}, "m"},
                                 {afn, "AFN", "afn", "Afghan Afghani", {}, "؋"},
                                 {xcd, "XCD", "xcd", "East Caribbean Dollar", {}, "EC$"},
                                 {bbd, "BBD", "bbd", "Barbadian Dollar", {}, "Bds$"},
                                 {bmd, "BMD", "bmd", "Bermudian Dollar", {}, "BD$"},
                                 {bzd, "BZD", "bzd", "Belize Dollar", {}, "BZ$"},
                                 {kyd, "KYD", "kyd", "Cayman Islands Dollar", {}, "CI$"},
                                 {jmd, "JMD", "jmd", "Jamaican Dollar", {}, "J$"},
                                 {ttd, "TTD", "ttd", "Trinidad and Tobago Dollar", {}, "TT$"},
                                 {xpf, "XPF", "xpf", "CFP Franc", {}, "F"},
                                 {xdr, "XDR", "xdr", "Special Drawing Rights", {}, "SDR"},
                                 {all, "ALL", "all", "Albanian Lek", {}, "L"},
                                 {bam, "BAM", "bam", "Bosnia and Herzegovina Mark", {}, "KM"},
                                 {mkd, "MKD", "mkd", "Macedonian Denar", {}, "ден"},
                                 {rsd, "RSD", "rsd", "Serbian Dinar", {}, "дин"},
                                 {mdl, "MDL", "mdl", "Moldovan Leu", {}, "L"},
                                 {gel, "GEL", "gel", "Georgian Lari", {}, "ლ"},
                                 {amd, "AMD", "amd", "Armenian Dram", {}, "դր"},
                                 {azn, "AZN", "azn", "Azerbaijani Manat", {}, "₼"},
                                 {byn, "BYN", "byn", "Belarusian Ruble", {}, "Br"},
                                 {gtq, "GTQ", "gtq", "Guatemalan Quetzal", {}, "Q"},
                                 {hnl, "HNL", "hnl", "Honduran Lempira", {}, "L"},
                                 {nio, "NIO", "nio", "Nicaraguan Córdoba", {}, "C$"},
                                 {crc, "CRC", "crc", "Costa Rican Colón", {}, "₡"},
                                 {pab, "PAB", "pab", "Panamanian Balboa", {}, "B/."},
                                 {dop, "DOP", "dop", "Dominican Peso", {}, "RD$"},
                                 {htg, "HTG", "htg", "Haitian Gourde", {}, "G"},
                                 {cup, "CUP", "cup", "Cuban Peso", {}, "$"},
                                 {bob, "BOB", "bob", "Bolivian Boliviano", {}, "Bs"},
                                 {pyg, "PYG", "pyg", "Paraguayan Guaraní", {}, "₲"},
                                 {gyd, "GYD", "gyd", "Guyanese Dollar", {}, "G$"},
                                 {srd, "SRD", "srd", "Surinamese Dollar", {}, "Sr$"},
                                 {fkp, "FKP", "fkp", "Falkland Islands Pound", {}, "£"},
                                 {gip, "GIP", "gip", "Gibraltar Pound", {}, "£"},
                                 {shp, "SHP", "shp", "Saint Helena Pound", {}, "£"},
                                 {jep, "JEP", "jep", "Jersey Pound", {}, "£"},
                                 {ggp, "GGP", "ggp", "Guernsey Pound", {}, "£"},
                                 {imp, "IMP", "imp", "Isle of Man Pound", {}, "£"},
                             },
                             {.fallback = usd});
}();

}  // namespace

// Two rows carry the code "CNY", and the first one wins, so "cny" gives cny and text never leads
// to rmb. Saving code() and parsing it again therefore turns rmb into cny. Text with blanks around
// it does not match: " EUR" gives usd, not eur. As missing and unknown codes also give usd, a
// caller that must tell them apart from real US dollars needs another lookup, such as
// currencySymbolForCode, which returns none for them.
Currency Currency::fromString(std::optional<std::string_view> code) { return kCurrencyMembers.parse(code); }

// The order is part of the behaviour, not just of the display: a search that stops at the first
// matching code meets cny before rmb. Moving a row can therefore change what such a search finds,
// as well as where the currency stands in a picker.
std::span<const Currency> Currency::values() { return kCurrencyMembers.values(); }

// The code does not identify a member on its own, since cny and rmb both return "CNY". Compare the
// members themselves where that difference matters. The view refers to static table data, so it
// may be kept after the Currency object is gone.
std::string_view Currency::code() const { return kCurrencyMembers[*this].wire; }

// This is the text that separates the two "CNY" members for a reader: cny gives "Chinese Yuan" and
// rmb gives "Chinese Renminbi".
std::string_view Currency::displayName() const { return kCurrencyMembers[*this].label; }

// Symbols are not unique, so one cannot be turned back into a currency: "$" belongs to usd, mxn,
// ars and others, "¥" to jpy as well as cny, and "kr" to several Nordic currencies. Many are not
// ASCII, so size() counts bytes, not characters; "€" takes three bytes in UTF-8. Some are plain
// letters, such as "CHF" or "RM", which matters when deciding whether to put a space before an
// amount.
std::string_view Currency::symbol() const { return kCurrencyMembers[*this].detail; }

// Gives text that can stand beside an amount even for a row whose symbol is left blank, whereas
// symbol would return the empty text as it is. For usd the result is "$"; a row with an empty
// symbol would show its three-letter code in that place.
std::string_view Currency::displaySymbol() const {
  // Bound by reference so that both fields come from a single lookup of the row.
  const auto& entry = kCurrencyMembers[*this];
  // Both branches are views of the same kind, so the choice copies no text.
  return entry.detail.empty() ? entry.wire : entry.detail;
}

// Uses the member's name, not its code, so try_ gives "Currency.try_" and rmb gives
// "Currency.rmb", although their codes are "TRY" and "CNY". That makes it fit for logs and
// debugging; fromString matches codes and does not read this form back.
std::string Currency::toString() const { return kCurrencyMembers.memberText(*this); }

}  // namespace tessarel
