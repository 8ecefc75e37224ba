// The program's own calculator: what it shows after each sequence of keys,
// pressed on its buttons with the mouse and typed on the keyboard.

#include <QPushButton>
#include <QtTest>

#include "platform/calculator.h"

// Runs one table of key sequences through a Calculator twice, by mouse clicks on its buttons and
// by key events sent to its window, and compares what shown() returns with the text in the table.
// Each row gets a new Calculator, so no number, pending operator or error passes from one row to
// the next. The rows are written in the signs on the buttons; the keyboard run first translates
// them into what a keyboard can type. A last test looks up a button for every sign without
// pressing it.
class CalculatorTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds a test's rows by the slot name plus "_data", so each test needs its own slot
    // leading to the shared table.
    void buttons_data() { keys_data(); }
    void buttons();
    void keyboard_data() { keys_data(); }
    void keyboard();
    void each_key_has_a_button();

private:
    // One table for both ways of pressing the keys.
    static void keys_data();
};

namespace {

// The button of a key, found as the pupil finds it: by its text.
QPushButton* button_of(Calculator& calculator, QChar key)
{
    for (QPushButton* button : calculator.findChildren<QPushButton*>()) {
        // The whole text must match: the minus is the sign −, not the hyphen that the keyboard
        // sends.
        if (button->text() == QString(key)) {
            return button;
        }
    }
    return nullptr;
}

// The keyboard's way to the same key: the dot for the comma, * / - for × ÷ −.
QString typed(const QString& keys)
{
    QString text = keys;
    text.replace(u'×', u'*').replace(u'÷', u'/').replace(u'−', u'-');
    return text;
}

}  // namespace

void CalculatorTest::keys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");

    QTest::newRow("nothing pressed") << "" << "0";
    QTest::newRow("digits") << "1203" << "1203";
    QTest::newRow("leading zero dropped") << "007" << "7";
    QTest::newRow("comma") << "0,05" << "0,05";
    QTest::newRow("comma first") << ",5" << "0,5";
    QTest::newRow("second comma ignored") << "1,2,3" << "1,23";
    QTest::newRow("sum") << "2+3=" << "5";
    QTest::newRow("difference below zero") << "2−3=" << "−1";
    QTest::newRow("product of decimals") << "0,4×5=" << "2";
    QTest::newRow("quotient") << "2÷0,4=" << "5";
    QTest::newRow("decimal result") << "1÷8=" << "0,125";
    // Worked strictly in order: 2+3 gives 5, then 5×4 gives 20, not the 14 of operator precedence.
    QTest::newRow("chain left to right") << "2+3×4=" << "20";
    QTest::newRow("operator shows the running result") << "2+3×" << "5";
    // The × takes the place of the waiting +, so 6×2 gives 12.
    QTest::newRow("operator replaced") << "6+×2=" << "12";
    QTest::newRow("division by zero") << "5÷0=" << "Ошибка";
    QTest::newRow("after an error a digit starts afresh") << "5÷0=7" << "7";
    QTest::newRow("cleared") << "12+3C" << "0";
    QTest::newRow("cleared, then a new sum") << "12+3C1+1=" << "2";
    QTest::newRow("new number after a result") << "2+3=7" << "7";
    QTest::newRow("result used further") << "2+3=×2=" << "10";
    // Seventeen digits go in; the last two are dropped and the first fifteen stay.
    QTest::newRow("fifteen digits at most") << "12345678901234567" << "123456789012345";
}

void CalculatorTest::buttons()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    Calculator calculator;
    calculator.show();
    for (const QChar key : keys) {
        QPushButton* button = button_of(calculator, key);
        // A failed check leaves the function, so a null button is never clicked.
        QVERIFY2(button != nullptr, qPrintable(QStringLiteral("no button %1").arg(key)));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QCOMPARE(calculator.shown(), shown);
}

void CalculatorTest::keyboard()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    Calculator calculator;
    calculator.show();
    QString text = typed(keys);
    // typed() changes only the operator signs; with this step "0,05" is typed as 0.05.
    text.replace(u',', u'.');
    for (const QChar key : text) {
        if (key == u'=') {
            QTest::keyClick(&calculator, Qt::Key_Return);
        } else if (key == u'C') {
            QTest::keyClick(&calculator, Qt::Key_Escape);
        } else {
            QTest::keyClicks(&calculator, QString(key));
        }
    }
    QCOMPARE(calculator.shown(), shown);
    QVERIFY(calculator.isVisible());  // Escape clears, it does not close
}

void CalculatorTest::each_key_has_a_button()
{
    Calculator calculator;
    for (const QChar key : QStringLiteral("0123456789,+−×÷=C")) {
        QVERIFY2(button_of(calculator, key) != nullptr, qPrintable(QStringLiteral("no button %1").arg(key)));
    }
}

QTEST_MAIN(CalculatorTest)
#include "test_calculator.moc"
