#include "shared/src/models/currency.h"

#include <utility>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

struct CurrencyEntry {
  std::string_view code;
  std::string_view displayName;
  std::string_view symbol;
  std::string_view memberName;
};

constexpr std::array<CurrencyEntry, Currency::kCount> kCurrencies{{
    {"USD", "United States Dollar", "$", "usd"},
    {"EUR", "Euro", "€", "eur"},
    {"GBP", "British Pound Sterling", "£", "gbp"},
    {"JPY", "Japanese Yen", "¥", "jpy"},
    {"CHF", "Swiss Franc", "CHF", "chf"},
    {"CAD", "Canadian Dollar", "C$", "cad"},
    {"AUD", "Australian Dollar", "A$", "aud"},
    {"NZD", "New Zealand Dollar", "NZ$", "nzd"},
    {"CNY", "Chinese Yuan", "¥", "cny"},
    {"HKD", "Hong Kong Dollar", "HK$", "hkd"},
    {"SGD", "Singapore Dollar", "S$", "sgd"},
    {"KRW", "South Korean Won", "₩", "krw"},
    {"TWD", "Taiwan Dollar", "NT$", "twd"},
    {"THB", "Thai Baht", "฿", "thb"},
    {"MYR", "Malaysian Ringgit", "RM", "myr"},
    {"IDR", "Indonesian Rupiah", "Rp", "idr"},
    {"PHP", "Philippine Peso", "₱", "php"},
    {"VND", "Vietnamese Dong", "₫", "vnd"},
    {"INR", "Indian Rupee", "₹", "inr"},
    {"AED", "UAE Dirham", "د.إ", "aed"},
    {"SAR", "Saudi Riyal", "﷼", "sar"},
    {"QAR", "Qatari Riyal", "﷼", "qar"},
    {"KWD", "Kuwaiti Dinar", "د.ك", "kwd"},
    {"BHD", "Bahraini Dinar", ".د.ب", "bhd"},
    {"OMR", "Omani Rial", "﷼", "omr"},
    {"ILS", "Israeli Shekel", "₪", "ils"},
    {"EGP", "Egyptian Pound", "£", "egp"},
    {"ZAR", "South African Rand", "R", "zar"},
    {"NGN", "Nigerian Naira", "₦", "ngn"},
    {"KES", "Kenyan Shilling", "KSh", "kes"},
    {"NOK", "Norwegian Krone", "kr", "nok"},
    {"SEK", "Swedish Krona", "kr", "sek"},
    {"DKK", "Danish Krone", "kr", "dkk"},
    {"PLN", "Polish Zloty", "zł", "pln"},
    {"CZK", "Czech Koruna", "Kč", "czk"},
    {"HUF", "Hungarian Forint", "Ft", "huf"},
    {"RON", "Romanian Leu", "lei", "ron"},
    {"BGN", "Bulgarian Lev", "лв", "bgn"},
    {"HRK", "Croatian Kuna", "kn", "hrk"},
    {"RUB", "Russian Ruble", "₽", "rub"},
    {"UAH", "Ukrainian Hryvnia", "₴", "uah"},
    {"TRY", "Turkish Lira", "₺", "try_"},
    {"BRL", "Brazilian Real", "R$", "brl"},
    {"MXN", "Mexican Peso", "$", "mxn"},
    {"ARS", "Argentine Peso", "$", "ars"},
    {"CLP", "Chilean Peso", "$", "clp"},
    {"COP", "Colombian Peso", "$", "cop"},
    {"PEN", "Peruvian Sol", "S/", "pen"},
    {"UYU", "Uruguayan Peso", "$U", "uyu"},
    {"CNY", "Chinese Renminbi", "¥", "rmb"},
    {"XAU", "Gold (Troy Ounce)", "oz", "xau"},
    {"XAG", "Silver (Troy Ounce)", "oz", "xag"},
    {"XPD", "Palladium (Troy Ounce)", "oz", "xpd"},
    {"XPT", "Platinum (Troy Ounce)", "oz", "xpt"},
    {"BTC", "Bitcoin", "₿", "btc"},
    {"ETH", "Ethereum", "Ξ", "eth"},
    {"ISK", "Icelandic Krona", "kr", "isk"},
    {"LKR", "Sri Lankan Rupee", "₨", "lkr"},
    {"PKR", "Pakistani Rupee", "₨", "pkr"},
    {"BDT", "Bangladeshi Taka", "৳", "bdt"},
    {"NPR", "Nepalese Rupee", "₨", "npr"},
    {"MMK", "Myanmar Kyat", "Ks", "mmk"},
    {"LAK", "Laotian Kip", "₭", "lak"},
    {"KHR", "Cambodian Riel", "៛", "khr"},
    {"BND", "Brunei Dollar", "B$", "bnd"},
    {"FJD", "Fijian Dollar", "FJ$", "fjd"},
    {"TOP", "Tongan Pa'anga", "T$", "top"},
    {"WST", "Samoan Tala", "WS$", "wst"},
    {"VUV", "Vanuatu Vatu", "VT", "vuv"},
    {"SBD", "Solomon Islands Dollar", "SI$", "sbd"},
    {"PGK", "Papua New Guinea Kina", "K", "pgk"},
    {"MAD", "Moroccan Dirham", "د.م.", "mad"},
    {"TND", "Tunisian Dinar", "د.ت", "tnd"},
    {"DZD", "Algerian Dinar", "د.ج", "dzd"},
    {"LYD", "Libyan Dinar", "ل.د", "lyd"},
    {"SDG", "Sudanese Pound", "£", "sdg"},
    {"ETB", "Ethiopian Birr", "Br", "etb"},
    {"UGX", "Ugandan Shilling", "USh", "ugx"},
    {"TZS", "Tanzanian Shilling", "TSh", "tzs"},
    {"RWF", "Rwandan Franc", "FRw", "rwf"},
    {"BIF", "Burundian Franc", "FBu", "bif"},
    {"DJF", "Djiboutian Franc", "Fdj", "djf"},
    {"SOS", "Somali Shilling", "Sh", "sos"},
    {"MZN", "Mozambican Metical", "MT", "mzn"},
    {"ZMW", "Zambian Kwacha", "ZK", "zmw"},
    {"MWK", "Malawian Kwacha", "MK", "mwk"},
    {"BWP", "Botswana Pula", "P", "bwp"},
    {"NAD", "Namibian Dollar", "N$", "nad"},
    {"SZL", "Swazi Lilangeni", "L", "szl"},
    {"LSL", "Lesotho Loti", "L", "lsl"},
    {"MUR", "Mauritian Rupee", "₨", "mur"},
    {"SCR", "Seychellois Rupee", "₨", "scr"},
    {"GMD", "Gambian Dalasi", "D", "gmd"},
    {"SLL", "Sierra Leonean Leone", "Le", "sll"},
    {"LRD", "Liberian Dollar", "L$", "lrd"},
    {"GHS", "Ghanaian Cedi", "₵", "ghs"},
    {"CVE", "Cape Verdean Escudo", "$", "cve"},
    {"STN", "São Tomé and Príncipe Dobra", "Db", "stn"},
    {"ANG", "Netherlands Antillean Guilder", "ƒ", "ang"},
    {"AOA", "Angolan Kwanza", "Kz", "aoa"},
    {"KZT", "Kazakhstani Tenge", "₸", "kzt"},
    {"UZS", "Uzbekistani Som", "so'm", "uzs"},
    {"KGS", "Kyrgyzstani Som", "с", "kgs"},
    {"TJS", "Tajikistani Somoni", "SM", "tjs"},
    {"TMT", "Turkmenistani Manat", "m", "tmt"},
    {"AFN", "Afghan Afghani", "؋", "afn"},
    {"XCD", "East Caribbean Dollar", "EC$", "xcd"},
    {"BBD", "Barbadian Dollar", "Bds$", "bbd"},
    {"BMD", "Bermudian Dollar", "BD$", "bmd"},
    {"BZD", "Belize Dollar", "BZ$", "bzd"},
    {"KYD", "Cayman Islands Dollar", "CI$", "kyd"},
    {"JMD", "Jamaican Dollar", "J$", "jmd"},
    {"TTD", "Trinidad and Tobago Dollar", "TT$", "ttd"},
    {"XPF", "CFP Franc", "F", "xpf"},
    {"XDR", "Special Drawing Rights", "SDR", "xdr"},
    {"ALL", "Albanian Lek", "L", "all"},
    {"BAM", "Bosnia and Herzegovina Mark", "KM", "bam"},
    {"MKD", "Macedonian Denar", "ден", "mkd"},
    {"RSD", "Serbian Dinar", "дин", "rsd"},
    {"MDL", "Moldovan Leu", "L", "mdl"},
    {"GEL", "Georgian Lari", "ლ", "gel"},
    {"AMD", "Armenian Dram", "դր", "amd"},
    {"AZN", "Azerbaijani Manat", "₼", "azn"},
    {"BYN", "Belarusian Ruble", "Br", "byn"},
    {"GTQ", "Guatemalan Quetzal", "Q", "gtq"},
    {"HNL", "Honduran Lempira", "L", "hnl"},
    {"NIO", "Nicaraguan Córdoba", "C$", "nio"},
    {"CRC", "Costa Rican Colón", "₡", "crc"},
    {"PAB", "Panamanian Balboa", "B/.", "pab"},
    {"DOP", "Dominican Peso", "RD$", "dop"},
    {"HTG", "Haitian Gourde", "G", "htg"},
    {"CUP", "Cuban Peso", "$", "cup"},
    {"BOB", "Bolivian Boliviano", "Bs", "bob"},
    {"PYG", "Paraguayan Guaraní", "₲", "pyg"},
    {"GYD", "Guyanese Dollar", "G$", "gyd"},
    {"SRD", "Surinamese Dollar", "Sr$", "srd"},
    {"FKP", "Falkland Islands Pound", "£", "fkp"},
    {"GIP", "Gibraltar Pound", "£", "gip"},
    {"SHP", "Saint Helena Pound", "£", "shp"},
    {"JEP", "Jersey Pound", "£", "jep"},
    {"GGP", "Guernsey Pound", "£", "ggp"},
    {"IMP", "Isle of Man Pound", "£", "imp"},
}};

}  // namespace

Currency Currency::fromString(std::optional<std::string_view> code) {
  if (!code) return usd;
  const std::string upper = upperText(*code);
  for (std::size_t i = 0; i < kCount; ++i) {
    if (kCurrencies[i].code == upper) return static_cast<Value>(i);
  }
  return usd;
}

const std::array<Currency, Currency::kCount>& Currency::values() {
  static const auto all = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Currency, kCount>{static_cast<Value>(I)...};
  }
  (std::make_index_sequence<kCount>());
  return all;
}

std::string_view Currency::code() const { return kCurrencies[value_].code; }

std::string_view Currency::displayName() const { return kCurrencies[value_].displayName; }

std::string_view Currency::symbol() const { return kCurrencies[value_].symbol; }

std::string_view Currency::displaySymbol() const {
  const auto& entry = kCurrencies[value_];
  return entry.symbol.empty() ? entry.code : entry.symbol;
}

std::string Currency::toString() const { return memberText("Currency", kCurrencies[value_].memberName); }

}  // namespace tessarel
