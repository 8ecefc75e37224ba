#pragma once
// The resistance label: the box's resistance in decimal, in bold red over the box of the
// task's picture. Its left edge stays where the task puts it and its size
// fits the text.

#include <QLabel>

#include "bench/tasks.h"

class ResistanceLabel : public QLabel {
public:
    explicit ResistanceLabel(QWidget* parent);

    // Shows the box's resistance. A label on a hidden screen is fitted to the
    // text when it is next shown: fitting measures the text in the bold face,
    // which nothing else on the title screen, the first one a pupil sees,
    // needs loaded.
    void show_resistance(int r_box);

    // Its place over the task's box.
    void place(const Task& task);

protected:
    void showEvent(QShowEvent* event) override;
};
