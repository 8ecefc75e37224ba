// The answer frame: the three fields' input filter, the check and the reset.

#include <QLabel>
#include <QLineEdit>

#include "answers/answer_filter.h"
#include "answers/checking.h"
#include "answers/number_reader.h"
#include "app/mainUnit.h"

namespace {

// The verdict label is as wide as its text and always 27 px high.
void fit_verdict(QLabel* label)
{
    label->resize(label->sizeHint().width(), 27);
}

}  // namespace

void TForm1::filter_answer_key(QLineEdit* field, QChar& key)
{
    key = filter_answer_char(key, field->text());
}

void TForm1::Ed_cenKeyPress(QChar& key) { filter_answer_key(Ed_cen, key); }

void TForm1::Ed_pokKeyPress(QChar& key) { filter_answer_key(Ed_pok, key); }

void TForm1::Ed_predKeyPress(QChar& key) { filter_answer_key(Ed_pred, key); }

void TForm1::Button6Click()
{
    const double current = right_current(bench.r_box);
    const double reading = read_number(Ed_pok->text());  // may raise the conversion error
    const bool right = answers_are_right(Ed_cen->text(), current, reading, Ed_pred->text());

    QPalette palette = Lbl_prav->palette();
    palette.setColor(QPalette::WindowText, right ? QColor(0, 128, 0) : QColor(255, 0, 0));
    Lbl_prav->setPalette(palette);
    Lbl_prav->setText(right ? QStringLiteral("Правильно") : QStringLiteral("Неправильно"));
    fit_verdict(Lbl_prav);
}

void TForm1::Button7Click()
{
    Ed_cen->clear();
    Ed_pok->clear();
    Ed_pred->clear();
    Lbl_prav->clear();
    fit_verdict(Lbl_prav);
}
