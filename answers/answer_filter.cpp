/*
 * Reads the character out of a key press and, separately, decides what an answer field takes of
 * it; neither step keeps state.
 */
#include "answers/answer_filter.h"

#include <QKeyEvent>

std::optional<QChar> typed_character(const QKeyEvent& event)
{
    const int key = event.key();
    if (key == Qt::Key_Delete || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        return std::nullopt;  // Delete types "\x7f" on X11; Tab moves the focus
    }
    const bool control = event.modifiers().testFlag(Qt::ControlModifier);
    if (control && key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Ctrl+H gives 7 + 1 = 8, the backspace that filter_answer_char lets through.
        return QChar(key - Qt::Key_A + 1);
    }
    const QString text = event.text();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text.front();
}

QChar filter_answer_char(QChar typed, const QString& present_text)
{
    const QChar backspace(0x08);
    if ((typed >= QLatin1Char('0') && typed <= QLatin1Char('9')) || typed == backspace) {
        return typed;
    }
    // Changed before the comma test, so a full stop typed into "0,5" is refused as a second comma.
    if (typed == QLatin1Char('.')) {
        typed = QLatin1Char(',');
    }
    if (typed == QLatin1Char(',') && !present_text.contains(QLatin1Char(','))) {
        return typed;
    }
    return QChar();
}
