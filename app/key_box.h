#pragma once
// A key box: the pupil's hand on a plug of the resistance box. A check box
// that reports every mouse-button release it receives, after it has toggled
// its own mark (only a left click toggles it); the bench records the key from
// the mark at each release. The space bar toggles the mark without any
// release report, so the key keeps its recorded value until the next release.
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
