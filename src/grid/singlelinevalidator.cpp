#include "grid/singlelinevalidator.h"

namespace {

qsizetype FirstLineBreak(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n')) return i;
  }
  return -1;
}

}  // namespace

QValidator::State SingleLineValidator::validate(QString& input, int& pos) const {
  for (qsizetype lineBreak = FirstLineBreak(input); lineBreak >= 0; lineBreak = FirstLineBreak(input)) {
    if (pos > lineBreak) {
      // The break lies in the text just inserted, which ends at the caret.
      input.remove(lineBreak, pos - lineBreak);
      pos = static_cast<int>(lineBreak);
    } else {
      input.remove(lineBreak, 1);  // after the caret: no insertion of ours
    }
  }
  // The caret never stands inside a surrogate pair, so a first half just
  // before it is what is left of a character that the box's length limit cut
  // in two. Before a kept byte (griddata/byte_exact_text.h) the two would read
  // as one character and the byte would be lost; anywhere it stands for nothing.
  if (pos > 0 && pos <= input.size() && input.at(pos - 1).isHighSurrogate()) {
    input.remove(pos - 1, 1);
    --pos;
  }
  return Acceptable;
}
