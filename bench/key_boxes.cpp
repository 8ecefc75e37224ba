// The key boxes: the plugs of the resistance box. A checked box is a plugged key.

#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>

#include "app/app_title.h"
#include "app/mainUnit.h"
#include "bench/key_box.h"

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

namespace {

// The one rule the pupil can break: at least one key stays open.
void tell_one_key_must_stay_open()
{
    QMessageBox box(QMessageBox::NoIcon, app_title(), QStringLiteral("Один из ключей должен быть разомкнут!"),
                    QMessageBox::Ok);
    box.exec();  // no parent: the box is centred on the screen
}

}  // namespace

void TForm1::key_box_released(KeyBox* box, qint32& key_field)
{
    if (CheckBox1->isChecked() && CheckBox2->isChecked() && CheckBox3->isChecked() && CheckBox4->isChecked()) {
        tell_one_key_must_stay_open();
        box->setChecked(false);
    }
    key_field = box->isChecked() ? 1 : 0;
    if (bench.power_on == 1) {
        Img_vklClick();  // switch off: the needle runs back from the old deflection
    }
    reostat();
    paint_st();
    Button7->click();  // reset the answers
}

void TForm1::CheckBox1MouseUp(Qt::MouseButton) { key_box_released(CheckBox1, bench.key1); }

void TForm1::CheckBox2MouseUp(Qt::MouseButton) { key_box_released(CheckBox2, bench.key2); }

void TForm1::CheckBox3MouseUp(Qt::MouseButton) { key_box_released(CheckBox3, bench.key3); }

void TForm1::CheckBox4MouseUp(Qt::MouseButton) { key_box_released(CheckBox4, bench.key4); }
