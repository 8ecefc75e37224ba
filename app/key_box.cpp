#include "app/key_box.h"

#include <QMouseEvent>

void KeyBox::mouseReleaseEvent(QMouseEvent* event)
{
    QCheckBox::mouseReleaseEvent(event);  // a left click toggles the mark first
    emit mouse_up(event->button());
}

void KeyBox::left_click()
{
    click();  // toggles the mark with the signals of a click; nothing if disabled
    if (isEnabled()) {
        emit mouse_up(Qt::LeftButton);
    }
}
