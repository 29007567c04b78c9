#pragma once
// A cell text as a list shows it, where a space or a character that draws
// nothing must still be seen: the empty text as "(empty)"; a space as
// U+2423 (an open box), a no-break space as U+237D, tab and the other
// control characters as their control pictures (U+2400 on); other
// characters that draw nothing (the soft hyphen, zero-width and direction
// marks, the byte order mark) as "<U+200B>"; a byte that is not valid UTF-8
// as U+FFFD, as the grid paints it. The result is UTF-8.

#include <string>
#include <string_view>

namespace griddata {

std::string VisibleText(std::string_view text);

}  // namespace griddata
