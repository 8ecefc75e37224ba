/*
 * A four-function calculator in which button clicks and keyboard input both end in press(), the
 * one place that moves the calculation on. Digits collect as text in entry_; an operator or =
 * folds that text into accumulator_ with the operation pressed before it, then becomes the pending
 * one itself. Operations therefore run strictly left to right, without precedence: 2 + 3 × 4 =
 * gives 20.
 */
#include "platform/calculator.h"

#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// The keys as they stand on the calculator, row by row; C spans two columns,
// 0 spans two, = spans two rows.
struct KeyPlace {
    QChar key;
    int row, column, rows, columns;
};

constexpr int digits_shown = 12;  // significant digits of a result
constexpr int digits_typed = 15;  // digits of a number typed, as many as a double holds

const KeyPlace key_places[] = {
    {u'C', 0, 0, 1, 2}, {u'÷', 0, 2, 1, 1}, {u'×', 0, 3, 1, 1},
    {u'7', 1, 0, 1, 1}, {u'8', 1, 1, 1, 1}, {u'9', 1, 2, 1, 1}, {u'−', 1, 3, 1, 1},
    {u'4', 2, 0, 1, 1}, {u'5', 2, 1, 1, 1}, {u'6', 2, 2, 1, 1}, {u'+', 2, 3, 1, 1},
    {u'1', 3, 0, 1, 1}, {u'2', 3, 1, 1, 1}, {u'3', 3, 2, 1, 1}, {u'=', 3, 3, 2, 1},
    {u'0', 4, 0, 1, 2}, {u',', 4, 2, 1, 1},
};

// The number typed, with its comma, as a double.
double entry_value(const QString& entry)
{
    QString c_text = entry;
    c_text.replace(u',', u'.');
    return c_text.toDouble();
}

QString key_name(QChar key)
{
    switch (key.unicode()) {
    case u'C': return QStringLiteral("Очистить");
    case u'÷': return QStringLiteral("Разделить");
    case u'×': return QStringLiteral("Умножить");
    case u'−': return QStringLiteral("Вычесть");
    case u'+': return QStringLiteral("Сложить");
    case u'=': return QStringLiteral("Равно");
    case u',': return QStringLiteral("Запятая");
    default: return QString(key);
    }
}

}  // namespace

Calculator::Calculator(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Calculator"));
    setWindowTitle(QStringLiteral("Калькулятор"));
    setModal(false);
    // It does not keep the program running: «Закрыть» of the main window
    // ends the program with the calculator open.
    setAttribute(Qt::WA_QuitOnClose, false);
    if (parent != nullptr) {
        QFont font = parent->font();  // a window does not take its owner's font by itself
        font.setPixelSize(20);
        setFont(font);
    }

    auto* grid = new QGridLayout(this);
    display_ = new QLineEdit(this);
    display_->setObjectName(QStringLiteral("CalculatorDisplay"));
    display_->setReadOnly(true);
    display_->setAlignment(Qt::AlignRight);
    display_->setFocusPolicy(Qt::NoFocus);
    display_->setAccessibleName(QStringLiteral("Результат"));
    grid->addWidget(display_, 0, 0, 1, 4);
    for (const KeyPlace& place : key_places) {
        auto* button = new QPushButton(QString(place.key == u'C' ? QStringLiteral("C") : QString(place.key)), this);
        button->setObjectName(QStringLiteral("CalculatorKey_%1").arg(place.key.unicode()));
        button->setAccessibleName(key_name(place.key));
        button->setFocusPolicy(Qt::NoFocus);  // the keyboard goes to the calculator as a whole
        button->setAutoDefault(false);
        button->setMinimumSize(56, 44);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        const QChar key = place.key;
        connect(button, &QPushButton::clicked, this, [this, key] { press(key); });
        // Grid row 0 holds the display, so the keys' rows move down by one.
        grid->addWidget(button, place.row + 1, place.column, place.rows, place.columns);
    }
    display_->setText(QStringLiteral("0"));
}

QString Calculator::shown() const { return display_->text(); }

void Calculator::show_value(double value)
{
    if (!std::isfinite(value)) {
        error_ = true;
        display_->setText(QStringLiteral("Ошибка"));
        return;
    }
    // Negative zero compares equal to zero, so this drops its sign: 0 − 5 × 0 = would otherwise
    // show it.
    if (value == 0.0) {
        value = 0.0;  // no «-0»
    }
    // Rounding is for the display alone, and accumulator_ keeps the full double. It hides binary
    // residue: 0,1 + 0,2 shows 0,3.
    QString text = QString::number(value, 'g', digits_shown);
    text.replace(u'.', u',');
    text.replace(u'-', u'−');
    display_->setText(text);
}

// Expects a non-empty entry_, which press() checks first; an empty one would count as zero.
void Calculator::apply_pending()
{
    const double operand = entry_value(entry_);
    switch (pending_.unicode()) {
    case u'+': accumulator_ += operand; break;
    case u'−': accumulator_ -= operand; break;
    case u'×': accumulator_ *= operand; break;
    case u'÷':
        if (operand == 0.0) {
            // NaN makes show_value() raise the error state, as an overflow to infinity does.
            accumulator_ = NAN;
        } else {
            accumulator_ /= operand;
        }
        break;
    // With nothing pending the typed number replaces the old result, so typing after = starts a
    // new calculation, while an operator straight after = continues from the result.
    default: accumulator_ = operand; break;
    }
}

void Calculator::press(QChar key)
{
    // After an error whatever key comes next clears the state, and a key other than C then also
    // does its own work: 5 after the error shows 5.
    if (key == u'C' || error_) {
        accumulator_ = 0.0;
        pending_ = QChar();
        entry_.clear();
        error_ = false;
        display_->setText(QStringLiteral("0"));
        if (key == u'C') {
            return;
        }
    }
    if (key.isDigit() && key.unicode() < 128) {
        // A lone zero gives way to the next digit, so 0 then 5 is "5"; "0," is left as it is.
        if (entry_ == QStringLiteral("0")) {
            entry_.clear();
        }
        // The comma is not counted. Once the limit is reached, further digits are dropped.
        if (std::count_if(entry_.cbegin(), entry_.cend(), [](QChar c) { return c.isDigit(); }) < digits_typed) {
            entry_ += key;
        }
        display_->setText(entry_);
    } else if (key == u',') {
        if (entry_.isEmpty()) {
            entry_ = QStringLiteral("0");
        }
        if (!entry_.contains(u',')) {
            entry_ += u',';
        }
        display_->setText(entry_);
    } else if (key == u'+' || key == u'−' || key == u'×' || key == u'÷' || key == u'=') {
        // Without a typed number only the operation changes: 5 + × 3 = gives 15, and 5 + = leaves
        // 5.
        if (!entry_.isEmpty()) {
            apply_pending();
            entry_.clear();
            show_value(accumulator_);
        }
        pending_ = key == u'=' ? QChar() : key;
    }
}

void Calculator::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    QChar key;
    switch (event->key()) {
    // Taken here, before QDialog sees them: there Escape would close the window instead of
    // clearing.
    case Qt::Key_Enter:
    case Qt::Key_Return: key = u'='; break;
    case Qt::Key_Escape:
    case Qt::Key_Delete: key = u'C'; break;
    default:
        if (text.size() == 1) {
            switch (text[0].unicode()) {
            case u'.': key = u','; break;
            case u'-': key = u'−'; break;
            case u'*': key = u'×'; break;
            case u'/': key = u'÷'; break;
            case u'c': key = u'C'; break;
            case u'с': key = u'C'; break;  // the Russian layout's key in the same place
            default: key = text[0]; break;
            }
        }
    }
    if (key.isNull()) {
        QDialog::keyPressEvent(event);
        return;
    }
    press(key);
}

void open_own_calculator(QWidget* owner)
{
    // Becomes null by itself when closing deletes the dialog, so the next call builds a fresh one.
    static QPointer<Calculator> open;
    if (open.isNull()) {
        open = new Calculator(owner);
        open->setAttribute(Qt::WA_DeleteOnClose);
        // Polished and sized before it is measured, since the position below depends on its width.
        open->ensurePolished();
        open->adjustSize();
        if (owner != nullptr) {
            // Inside the owner, at its right edge: over the task buttons' side
            // of the bench, and within the page on the web.
            const QSize size = open->frameGeometry().size();
            // An owner 1024 wide and a calculator 260 wide give x = 740; an owner too narrow gives
            // 0.
            open->move(owner->mapToGlobal(QPoint(std::max(0, owner->width() - size.width() - 24), 48)));
        }
    }
    open->show();
    open->raise();
    open->activateWindow();
}
