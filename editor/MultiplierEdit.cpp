#include "editor/MultiplierEdit.h"

#include <algorithm>

namespace tarnex::editor {

PlainNumberText RewriteAsPlainNumber(const QString& text, int caret, int maximum)
{
    const long long v = LeadingInteger(text);
    if (v > maximum || v < 0) {
        const QString limit = QString::number(maximum);
        return {limit, static_cast<int>(limit.size())};
    }
    if (v == 0)
        return {QStringLiteral("0"), 1};
    // The digits that stay: after the blanks, the sign and the leading zeros, up to the
    // first character that is no digit.
    qsizetype first = 0;
    while (first < text.size() && (text[first].isSpace() || text[first] == u'+' || text[first] == u'0'))
        ++first;
    qsizetype end = first;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    const qsizetype kept = std::clamp<qsizetype>(caret - first, 0, end - first);
    return {QString::number(v), static_cast<int>(kept)};
}

QValidator::State MultiplierEdit::validate(QString& input, int& pos) const
{
    const PlainNumberText rewritten = RewriteAsPlainNumber(input, pos, Maximum());
    if (rewritten.text != input) {
        input = rewritten.text;
        pos = rewritten.caret;
    }
    return QValidator::Acceptable;
}

} // namespace tarnex::editor
