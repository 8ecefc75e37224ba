#pragma once
// A key box of the resistance box: a check box that reports every mouse-button
// release it receives, after it has toggled its own mark (only a left click
// toggles it). The space bar toggles the mark without any release report.
// left_click() does what a left click does, for callers other than the mouse.

#include <QCheckBox>

class KeyBox : public QCheckBox {
    Q_OBJECT

public:
    KeyBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

    // The mark toggles, then a left-button release is reported.
    void left_click();

signals:
    void mouse_up(Qt::MouseButton button);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
