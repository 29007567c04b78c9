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
  return Acceptable;
}
