#pragma once
// Reading a data file whole and replacing an output file without ever
// leaving it half written.

#include <string>
#include <string_view>

#include "griddata/huge_page_allocator.h"

namespace griddata {

// The whole file's bytes. Fails with "Unable to open file "<name>"" when the
// file cannot be opened or is not a regular file (a FIFO would block, a
// directory has no lines). A read that fails part-way ends the file there.
ByteBuffer ReadWholeFile(const std::string& fileName);

// Writes text as the new content of fileName: into a new file beside it,
// flushed to disk, then renamed over it, so that a failure leaves an
// existing file as it was. "Unable to create file "<name>"" when the target
// may not be written or the new file cannot be made; "Stream write error"
// when writing fails part-way.
void WriteFileReplacing(const std::string& fileName, std::string_view text);

}  // namespace griddata
