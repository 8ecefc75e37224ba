#pragma once
// The program's own calculator, for where no calculator of the desktop can be
// started: in a browser's page, and on a desktop without any of the known
// calculators. A small window of its own: the digits, the comma as the
// decimal point, + − × ÷, = and clearing, by mouse or keyboard.

#include <QDialog>
#include <QString>

class QLineEdit;

class Calculator : public QDialog {
    Q_OBJECT

public:
    explicit Calculator(QWidget* parent = nullptr);

    // The text the calculator shows.
    QString shown() const;

    // Presses one key: a digit '0'..'9', ',' , '+', u'−', u'×', u'÷', '=', or 'C'
    // to clear. Anything else is ignored.
    void press(QChar key);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void show_value(double value);
    void apply_pending();

    QLineEdit* display_ = nullptr;
    double accumulator_ = 0.0;
    QChar pending_;         // the operation waiting for its second number, or none
    QString entry_;         // the number being typed, empty when none is
    bool error_ = false;    // a division by zero or an overflow shown until cleared
};

// Opens the program's calculator beside the window, or raises the one open.
void open_own_calculator(QWidget* owner);
