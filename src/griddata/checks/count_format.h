#pragma once
// Counts and row numbers as the user reads them: thousands grouped with the
// separator the window takes from the user's locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace griddata {

// "1,528,887" for 1528887 with ","; negative numbers keep their sign.
std::string GroupThousands(int64_t n, std::string_view separator = ",");

// The English ordinal, grouped the same way: "1st", "2nd", "3rd", "4th",
// "11th" to "13th", "21st", "112th", "4,001st". The suffix follows the last
// two digits.
std::string GroupedOrdinal(int64_t n, std::string_view separator = ",");

}  // namespace griddata
