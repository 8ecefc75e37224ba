// The answer frame: the filter of what is typed, the check and its verdict, the reset.

#include "answers/answers.h"

#include <QLabel>
#include <QLineEdit>

#include "answers/answer_filter.h"
#include "answers/checking.h"
#include "answers/number_reader.h"

namespace {

// The verdict label is as wide as its text and always 27 px high.
void fit_verdict(QLabel* label)
{
    label->resize(label->sizeHint().width(), 27);
}

}  // namespace

Answers::Answers(const AnswerControls& controls, QObject* parent) : QObject(parent), controls_(controls) {}

void Answers::filter_key(const QLineEdit& field, QChar& key)
{
    key = filter_answer_char(key, field.text());
}

void Answers::check(int r_box)
{
    const double current = right_current(r_box);
    const double reading = read_number(controls_.reading->text());  // may raise the conversion error
    const bool right = answers_are_right(controls_.division->text(), current, reading, controls_.limit->text());

    const QString verdict = right ? QStringLiteral("Правильно") : QStringLiteral("Неправильно");
    QLabel* label = controls_.verdict;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, right ? QColor(0, 128, 0) : QColor(255, 0, 0));
    label->setPalette(palette);
    label->setText(verdict);
    fit_verdict(label);
    emit verdict_shown(verdict);
}

void Answers::reset()
{
    controls_.division->clear();
    controls_.reading->clear();
    controls_.limit->clear();
    // An empty text rather than clear(): only a new text tells a screen
    // reader that the label's name has changed.
    controls_.verdict->setText(QString());
    fit_verdict(controls_.verdict);
    emit verdict_shown(QString());
}
