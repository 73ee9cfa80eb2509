#include "editor/MaskEdit.h"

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
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        switch (c.unicode()) {
        case u'9': qt += u'0'; ++spec.length; break;   // Qt: 0 = digit permitted
        case u'0': qt += u'9'; ++spec.length; break;   // Qt: 9 = digit required
        case u'a': qt += u'n'; ++spec.length; break;   // Qt: n = letter or digit permitted
        case u'#': qt += u'#'; ++spec.length; break;   // Qt: # = digit or sign permitted
        case u'>': qt += u'>'; break;
        case u'<': qt += u'<'; break;
        case u'!': break;                              // leading blanks: no Qt equivalent needed
        case u'\\':
            if (i + 1 < body.size()) {
                qt += u'\\';
                qt += body[++i];
                ++spec.length;
            }
            break;
        default:
            // Qt treats its own mask letters as meta characters: escape them.
            if (QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\").contains(c))
                qt += u'\\';
            qt += c;
            ++spec.length;
            break;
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

QString MaskEdit::maskedText() const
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

void MaskEdit::setMaskedText(const QString& text)
{
    setText(text);
}

void MaskEdit::setPasswordCharacter(QChar c)
{
    passwordStyle_ = std::make_unique<PasswordCharacterStyle>(c);
    setStyle(passwordStyle_.get());
    setEchoMode(QLineEdit::Password);
}

} // namespace tarnex::editor
