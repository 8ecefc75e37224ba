#pragma once
// The input filter of the answer fields, as plain functions.

#include <QChar>
#include <QString>
#include <optional>

class QKeyEvent;

// The character a key press types, or nothing for a key that types none
// (Delete, the arrows, Home, End, Tab, Insert, ...). A letter key pressed with
// Ctrl types its control character, as on a terminal: Ctrl+C types "\x03".
std::optional<QChar> typed_character(const QKeyEvent& event);

// What the field takes of a typed character, given the field's whole present
// text: a digit or backspace as typed; a full stop as a comma; a comma only
// while the text has none; nothing (a null character) for everything else.
QChar filter_answer_char(QChar typed, const QString& present_text);
