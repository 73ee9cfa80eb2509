#pragma once
// Shared by the window tests: an operator's keys and mouse, finding a panel's controls by
// name, random images and a readable list of the bytes two images differ in.
#include "editor/MaskEdit.h"
#include "image/ConfigurationImage.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace tarnex::test {

// ---- Keys --------------------------------------------------------------------------

// A key press alone, as the edits see Delete or Home (a release would change nothing).
inline void PressKey(QWidget* widget, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

// A key pressed and released.
inline void StrikeKey(QWidget* widget, int key, const QString& text = {})
{
    PressKey(widget, key, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Key presses with the given characters, as typed on a keyboard, where the widget's
// cursor stands. A printable ASCII character carries its key code (a letter's is the
// upper-case one), any other character Qt::Key_unknown.
inline void TypeInto(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        int key = Qt::Key_unknown;
        if (c.unicode() < 0x80 && c.isPrint())
            key = c.toUpper().unicode();
        StrikeKey(widget, key, QString(c));
    }
}

// Types over the whole text of an edit: focus, select all, and the first key replaces
// the selection. With no text the selection stays as it was.
inline void TypeOver(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    TypeInto(edit, text);
}

// Empties the edit as an operator does (select all, Delete) and types `text` into it
// from the first position.
inline void RetypeFromStart(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    PressKey(edit, Qt::Key_Delete);
    edit->setCursorPosition(0);
    TypeInto(edit, text);
}

// Types into a masked edit emptied by the program (every position blank, no Delete key
// involved), from its first position.
inline void TypeIntoBlankMask(editor::MaskEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->SetMaskedText(QString());
    edit->setCursorPosition(0);
    TypeInto(edit, text);
}

// ---- Mouse and lists ---------------------------------------------------------------

// One mouse event of the left button at `pos` (widget coordinates); `buttons` are the
// buttons held after it.
inline void SendMouse(QWidget* target, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The left button at the widget's centre: held after a press, released after anything else.
inline void SendMouseAtCentre(QWidget* target, QEvent::Type type)
{
    SendMouse(target, type, QPointF(target->width() / 2.0, target->height() / 2.0),
              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton);
}

// An operator's choice in a list: the item changes and `activated` follows, as a click does.
inline void SelectAsOperator(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// The child of `parent` of type W with that object name; a test failure when there is none.
template <typename W>
W* FindControl(const QWidget& parent, const QString& name)
{
    auto* w = parent.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

// ---- Images ------------------------------------------------------------------------

// How a random byte is drawn from the generator. The two give different images from the
// same seed, and each test keeps the images its seed has always given it.
enum class ByteDraw {
    Uniform, // a uniform distribution over 0-255
    LowBits, // the low eight bits of each number the generator returns
};

// Overwrites every byte of every area, the areas in file order.
inline void FillWithRandomBytes(ConfigurationImage& image, std::mt19937& random, ByteDraw draw = ByteDraw::Uniform)
{
    std::uniform_int_distribution<int> byte(0, 255);
    for (AreaId id : kFileOrder)
        for (Byte& b : image.area(id))
            b = static_cast<Byte>(draw == ByteDraw::Uniform ? static_cast<unsigned>(byte(random)) : random());
}

inline ConfigurationImage RandomImage(std::mt19937& random)
{
    ConfigurationImage image;
    FillWithRandomBytes(image, random);
    return image;
}

// "Main 151: FF -> 00", one line per byte that differs.
inline std::string Differences(const ConfigurationImage& from, const ConfigurationImage& to)
{
    static constexpr const char* kAreaNames[] = {"Main", "Modem", "TouchKey", "Ext", "FlashSave"};
    std::string out;
    char line[64];
    for (AreaId id : kFileOrder) {
        const auto a = from.area(id);
        const auto b = to.area(id);
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) {
                std::snprintf(line, sizeof line, "%s %zu: %02X -> %02X\n", kAreaNames[static_cast<int>(id)], i,
                              unsigned{a[i]}, unsigned{b[i]});
                out += line;
            }
    }
    return out;
}

} // namespace tarnex::test
