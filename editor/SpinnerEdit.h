#pragma once
// An edit with an up/down spinner. The value the image receives is the spinner
// position, always within [minimum, maximum]. Typing moves the spinner with
// leading-integer semantics (leading blanks skipped, optional sign, digits up to the
// first other character, no digits = 0), clamped to the range. The edit keeps the
// typed text until it is left, Enter is pressed or the panel is committed, and then
// shows the position: rewriting it on each key would turn a typed "05" into "15" when
// the minimum is 1.
#include <QAbstractSpinBox>

namespace tarnex::editor {

// "  12abc" -> 12, "-5" -> -5, "x" -> 0.
long long LeadingInteger(const QString& text);

class SpinnerEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    SpinnerEdit(int minimum, int maximum, QWidget* parent = nullptr);

    int Position() const { return position_; }
    // For a commit: shows the position in the edit (ending any typing) and returns it,
    // so that what is stored is what the edit shows.
    int CommittedPosition();
    // Programmatic: emits nothing.
    void SetPosition(int value);
    int Minimum() const { return min_; }
    int Maximum() const { return max_; }
    void SetMaxLength(int length);

    void stepBy(int steps) override;

Q_SIGNALS:
    // Only an operator's typing or stepping.
    void PositionEdited(int position);

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;

private:
    void OnTextEdited(const QString& text);
    void ShowPosition();

    int min_;
    int max_;
    int position_;
};

} // namespace tarnex::editor
