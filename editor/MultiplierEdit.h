#pragma once
// The scale multiplier's edit: what is typed is rewritten before the spinner takes it.
// A value above the maximum or below 0 becomes the maximum's text, anything else its
// plain decimal text (leading zeros and trailing characters go); the spinner then keeps
// its range. The caret stays after the digit it followed, so typing goes on where the
// operator was: an emptied edit shows "0" with the caret after it, and the digits typed
// next replace that 0 instead of landing in front of it.
#include "editor/SpinnerEdit.h"

namespace tarnex::editor {

// The rewrite of `text` with the caret `caret` in it, for an upper limit `maximum`.
struct PlainNumberText {
    QString text;
    int caret = 0;
};
PlainNumberText RewriteAsPlainNumber(const QString& text, int caret, int maximum);

class MultiplierEdit : public SpinnerEdit {
public:
    using SpinnerEdit::SpinnerEdit;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
};

} // namespace tarnex::editor
