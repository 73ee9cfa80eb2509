/*
 * Keeps an integer position separate from the edit's text. Typing and stepping change the position
 * at once, clamped to the range and reported by PositionEdited. The text is rewritten to match the
 * position only by ShowPosition.
 */
#include "editor/SpinnerEdit.h"

#include <QLineEdit>

#include <algorithm>

namespace tarnex::editor {

long long LeadingInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // For example, "  -12abc" skips two blanks, takes the minus, reads 1 and then 2, stops at
        // 'a', and returns -12.
        value = value * 10 + (text[i].unicode() - u'0');
        // The cap is applied after each digit, so value × 10 + 9 never exceeds 10'000'000'009,
        // well inside long long.
        if (value > 1'000'000'000LL)
            value = 1'000'000'000LL; // far beyond every range used; avoids overflow
    }
    return negative ? -value : value;
}

SpinnerEdit::SpinnerEdit(int minimum, int maximum, QWidget* parent)
    : QAbstractSpinBox(parent), min_(minimum), max_(maximum), position_(minimum)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    connect(lineEdit(), &QLineEdit::textEdited, this, &SpinnerEdit::OnTextEdited);
    connect(this, &QAbstractSpinBox::editingFinished, this, &SpinnerEdit::ShowPosition);
    ShowPosition();
}

void SpinnerEdit::SetPosition(int value)
{
    position_ = std::clamp(value, min_, max_);
    ShowPosition();
}

int SpinnerEdit::CommittedPosition()
{
    ShowPosition();
    return position_;
}

void SpinnerEdit::SetMaxLength(int length)
{
    lineEdit()->setMaxLength(length);
}

void SpinnerEdit::stepBy(int steps)
{
    SetPosition(position_ + steps);
    Q_EMIT PositionEdited(position_);
}

QAbstractSpinBox::StepEnabled SpinnerEdit::stepEnabled() const
{
    StepEnabled e = StepNone;
    if (position_ < max_)
        e |= StepUpEnabled;
    if (position_ > min_)
        e |= StepDownEnabled;
    return e;
}

QValidator::State SpinnerEdit::validate(QString&, int&) const
{
    // Any typing is taken; the change handler turns it into a position.
    return QValidator::Acceptable;
}

void SpinnerEdit::OnTextEdited(const QString& text)
{
    const long long typed = LeadingInteger(text);
    // Clamping before the int cast keeps the result in range: typing "999" with a maximum of 60
    // gives 60.
    position_ = static_cast<int>(std::clamp<long long>(typed, min_, max_));
    Q_EMIT PositionEdited(position_);
}

void SpinnerEdit::ShowPosition()
{
    const QString shown = QString::number(position_);
    // textEdited is not emitted for setText, so this call does not loop back into OnTextEdited.
    if (lineEdit()->text() != shown)
        lineEdit()->setText(shown);
}

} // namespace tarnex::editor
