#include "editor/MaskEdit.h"

#include <QKeyEvent>
#include <QProxyStyle>

namespace tarnex::editor {

MaskSpec TranslateMask(const QString& mask)
{
    MaskSpec spec;
    const QStringList parts = mask.split(u';');
    const QString body = parts.value(0);
    if (parts.size() > 1)
        spec.literalsInText = parts.value(1) != u"0";
    if (parts.size() > 2 && !parts.value(2).isEmpty())
        spec.blank = parts.value(2).back();

    QString qt;
    const auto input = [&](char16_t qtMaskCharacter) {
        qt += qtMaskCharacter;
        spec.literals += QChar();
        ++spec.length;
    };
    const auto literal = [&](QChar c) {
        // Qt treats its own mask letters as meta characters: escape them.
        if (QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\").contains(c))
            qt += u'\\';
        qt += c;
        spec.literals += c;
        ++spec.length;
    };
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        switch (c.unicode()) {
        case u'9': input(u'0'); break;   // Qt: 0 = digit permitted
        case u'0': input(u'9'); break;   // Qt: 9 = digit required
        case u'a': input(u'n'); break;   // Qt: n = letter or digit permitted
        case u'#': input(u'#'); break;   // Qt: # = digit or sign permitted
        case u'>': qt += u'>'; break;
        case u'<': qt += u'<'; break;
        case u'!': break;                // leading blanks: no Qt equivalent needed
        case u'\\':
            if (i + 1 < body.size())
                literal(body[++i]);
            break;
        default: literal(c); break;
        }
    }
    spec.qtInputMask = qt + u';' + spec.blank;
    return spec;
}

namespace {

class PasswordCharacterStyle : public QProxyStyle {
public:
    explicit PasswordCharacterStyle(QChar c) : QProxyStyle(nullptr), c_(c) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return c_.unicode();
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }

private:
    QChar c_;
};

} // namespace

MaskEdit::MaskEdit(const QString& mask, QWidget* parent) : QLineEdit(parent), spec_(TranslateMask(mask))
{
    setInputMask(spec_.qtInputMask);
}

MaskEdit::~MaskEdit()
{
    // The widget must not keep pointing at the style it owns while it is torn down.
    if (passwordStyle_)
        setStyle(nullptr);
}

QString MaskEdit::MaskedText() const
{
    QString shown;
    if (echoMode() == QLineEdit::Normal) {
        shown = displayText();
    } else {
        // displayText() shows password characters here; text() keeps the typed
        // characters but closes up the blanks. Every field edited in this mode is
        // squeezed of blanks before it is packed, so the two are equivalent.
        shown = text();
    }
    if (shown.size() < spec_.length)
        shown += QString(spec_.length - shown.size(), spec_.blank);
    return shown.left(spec_.length);
}

void MaskEdit::SetMaskedText(const QString& text)
{
    ForgetSteppedOver();
    setText(text);
}

void MaskEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool oneCharacter = typed.size() == 1 && typed[0].isPrint() && !hasSelectedText();
    if (oneCharacter && cursorPosition() == steppedTo_ && !steppedOver_.isEmpty() && typed[0] == steppedOver_[0]) {
        steppedOver_.remove(0, 1);
        event->accept();
        return;
    }
    const int before = cursorPosition();
    QLineEdit::keyPressEvent(event);
    ForgetSteppedOver();
    if (!oneCharacter)
        return;
    const int after = cursorPosition();
    for (int i = before + 1; i < after && i < spec_.literals.size(); ++i)
        if (!spec_.literals[i].isNull())
            steppedOver_ += spec_.literals[i];
    if (!steppedOver_.isEmpty())
        steppedTo_ = after;
}

void MaskEdit::mousePressEvent(QMouseEvent* event)
{
    ForgetSteppedOver();
    QLineEdit::mousePressEvent(event);
}

void MaskEdit::focusOutEvent(QFocusEvent* event)
{
    ForgetSteppedOver();
    QLineEdit::focusOutEvent(event);
}

void MaskEdit::ForgetSteppedOver()
{
    steppedOver_.clear();
    steppedTo_ = -1;
}

void MaskEdit::SetPasswordCharacter(QChar c)
{
    passwordStyle_ = std::make_unique<PasswordCharacterStyle>(c);
    setStyle(passwordStyle_.get());
    setEchoMode(QLineEdit::Password);
}

} // namespace tarnex::editor
