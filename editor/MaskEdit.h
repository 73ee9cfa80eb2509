#pragma once
// A masked edit driven by the mask notation of the original forms:
//   9 digit (optional)   0 digit (required)   a letter or digit (optional)
//   # digit or sign (optional)   > upper case from here   ! optional characters as
//   leading blanks   \ next character literal   ";1"/";0" literals part of the text or
//   not   the last character after the second ';' is the blank character.
// maskedText() hands the encoders what they expect: fixed length, the blank character
// in each unfilled position, whatever Qt's own mask syntax needs to get there.
#include <QLineEdit>

#include <memory>

class QProxyStyle;

namespace tarnex::editor {

struct MaskSpec {
    QString qtInputMask;  // the mask in Qt's syntax
    QChar blank = u' ';
    bool literalsInText = true;
    int length = 0;       // positions, literals included
    QString literals;     // per position: its literal, or a null character for an input position
};

// Translates a mask of the forms' notation ("#99999999999999999;1; ") to Qt's syntax.
MaskSpec TranslateMask(const QString& mask);

class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(const QString& mask, QWidget* parent = nullptr);
    ~MaskEdit() override;

    const MaskSpec& mask() const { return spec_; }
    // The text as the encoders take it: every position, blanks as the blank character.
    QString MaskedText() const;
    // Sets the text from the left; positions past its end stay blank. Emits no
    // textEdited (only an operator's typing does).
    void SetMaskedText(const QString& text);
    // Shows every character as `c` (the PIN is shown as '#').
    void SetPasswordCharacter(QChar c);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ForgetSteppedOver();

    MaskSpec spec_;
    std::unique_ptr<QProxyStyle> passwordStyle_;
    // The literals the edit stepped over by itself after the last typed character, and
    // where that left the cursor: the same characters typed next step over them once
    // more instead of landing in the following field ("25" then " " in a date).
    QString steppedOver_;
    int steppedTo_ = -1;
};

} // namespace tarnex::editor
