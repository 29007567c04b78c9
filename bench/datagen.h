#pragma once
// Data files for the benchmark: lines of seven comma-separated fields, the
// same bytes for the same line count and seed on every machine.

#include <cstdint>
#include <string>

namespace bench {

// The text of `lines` lines. Column 1 holds mostly MA, CA or NY and a share
// of bad values, column 2 texts of around ten bytes on both sides of the
// limit, and a share of fields hold multi-byte UTF-8. Lines vary in length,
// some carry spaces around their fields and a few have fewer fields.
std::string GenerateData(int64_t lines, uint64_t seed);

// Writes GenerateData's text to `path`; false when the file cannot be written.
bool WriteDataFile(const std::string& path, int64_t lines, uint64_t seed);

}  // namespace bench
