#pragma once
// Counts and row numbers as the user reads them: thousands grouped with the
// separator the window takes from the user's locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace griddata {

// "1,528,887" for 1528887 with ","; negative numbers keep their sign.
std::string GroupThousands(int64_t n, std::string_view separator = ",");

}  // namespace griddata
