/*
 * Turns a number into the label's text and refits the label to it, at once while visible,
 * otherwise in the show event.
 */
#include "display/resistance_label.h"

#include <QColor>
#include <QFont>
#include <QPalette>

ResistanceLabel::ResistanceLabel(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    QPalette red = palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    setPalette(red);
}

void ResistanceLabel::show_resistance(int r_box)
{
    setText(QString::number(r_box));
    if (isVisible()) {
        adjustSize();
    }
}

void ResistanceLabel::place(const Task& task)
{
    // Moves only the top-left corner, which adjustSize() keeps, so placing and setting the text
    // work in either order.
    move(resistance_label_place(task));
}

void ResistanceLabel::showEvent(QShowEvent* event)
{
    adjustSize();
    QLabel::showEvent(event);
}
