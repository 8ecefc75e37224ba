// The answer frame: the check and its verdict, the conversion error box, the
// key filter of the three fields and the reset.

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/mainUnit.h"
#include "bench/resistance_box.h"
#include "modal_box.h"

namespace {

// Compared as whole QColor values, so the verdict's palette has to hold exactly these RGB numbers;
// a theme's own shade of green or red fails.
const QColor green(0, 128, 0);
const QColor red(255, 0, 0);

// What the conversion error box showed, if one was shown.
struct ErrorBox {
    // Stays false when the click opened no box. The other members then keep their defaults, so
    // they mean something only when this is true.
    bool shown = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons standard_buttons;
    // Counted apart from standard_buttons, because a button added with a role and text of its own
    // does not appear in that set.
    qsizetype button_count = 0;
    QString title;
    QString text;
    // The default differs from the Qt::PlainText the tests ask for, so a format that was never
    // read cannot pass as the right one.
    Qt::TextFormat format = Qt::AutoText;
};

// Clicks the button and closes the modal box its handler opens, noting what
// the box showed.
ErrorBox click_and_close_box(QPushButton* button)
{
    // Declared before the answerer, whose callback writes into it by reference; locals are
    // destroyed in reverse order, so it outlives the callback.
    ErrorBox seen;
    // The answerer must stand before the click. A modal box runs its own event loop inside the
    // button's handler, so mouseClick does not return until something has closed the box.
    const ModalBoxAnswerer answerer([&](QMessageBox& box) {
        seen.icon = box.icon();
        seen.standard_buttons = box.standardButtons();
        seen.button_count = box.buttons().size();
        seen.title = box.windowTitle();
        seen.text = box.text();
        seen.format = box.textFormat();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    seen.shown = answerer.seen();
    return seen;
}

// Sends one key press and release as the windowing system delivers them:
// X11 gives Delete the text "\x7f" and a Ctrl+letter its control character,
// other platforms give them no text at all; a non-Latin keyboard layout types
// characters that QTest::keyClicks cannot.
void send_key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // The events are built by hand so that the text is exactly the caller's, even when it is
    // empty. sendEvent delivers them before it returns, which is why they can live on the stack.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// Qt numbers letter keys by their upper-case code point, so «а» (U+0430) goes out as key 0x410
// while its text stays lower case.
void type_character(QWidget* widget, QChar c) { send_key(widget, c.toUpper().unicode(), Qt::NoModifier, QString(c)); }

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. init and cleanup run around each row, so no row sees the fields, keys or
// verdict of another.
class AnswersTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void check_data();
    void check();
    void conversion_error_data();
    void conversion_error();
    void filter_data();
    void filter();
    void input_method_text_data();
    void input_method_text();
    void platform_keys_data();
    void platform_keys();
    void non_latin_characters_are_dropped_data();
    void non_latin_characters_are_dropped();
    void control_letters_leave_the_clipboard_alone();
    void tab_moves_the_focus_on();
    void verdict_label_stays_27_px_high_whatever_its_font();
    void reset_empties_fields_and_verdict();

private:
    // Plugs the keys that give the box this resistance, as their handler
    // records them, without the handler's switching off and clearing.
    void set_resistance(int r_box)
    {
        // The bits of code become keys 1 to 4, key 1 being the highest. Code 3 gives 0, 0, 1, 1,
        // which stands for 3 Ω. Some resistances have several sets of keys; the first found is
        // taken, so 8 Ω comes from key 3 alone (code 2) and not from key 2 alone (code 4).
        for (int code = 0; code < 16; ++code) {
            const int keys[] = {(code >> 3) & 1, (code >> 2) & 1, (code >> 1) & 1, code & 1};
            if (resistance_for_key_code(key_code(keys[0], keys[1], keys[2], keys[3])) == r_box) {
                for (int n = 1; n <= key_count; ++n) {
                    // Keys are numbered from 1 and the array from 0, hence n - 1.
                    form->bench.record_key(n, keys[n - 1] == 1);
                }
                // Recording the keys is not enough: the resistance and the deflection follow from
                // them in this call, so it has to come after the last record_key.
                form->bench.work_out_resistance();
                QCOMPARE(form->bench.state().r_box, r_box);
                return;
            }
        }
        // QFAIL and QCOMPARE return from the function they stand in. Here that ends the helper
        // alone: the test is marked as failed, but its next lines still run.
        QFAIL("no key code gives that resistance");
    }
    QLineEdit* field(const QString& name) const;
    void check_verdict(const QString& text, const QColor& colour) const;

    // Owned by the test: made in init, deleted in cleanup, and null in between.
    MainWindow* form = nullptr;
};

// ---------------------------------------------------------------------------
// The window

void AnswersTest::init()
{
    form = new MainWindow;
    form->show();
    form->experiment_chosen();  // the experiment screen
    form->activateWindow();
    // Key presses and focusWidget() depend on the window being active, and the window system
    // activates it some time after show(). Without this wait the focus tests would depend on
    // timing.
    QVERIFY(QTest::qWaitForWindowActive(form));
}

void AnswersTest::cleanup()
{
    delete form;
    form = nullptr;
}

QLineEdit* AnswersTest::field(const QString& name) const
{
    if (name == "Ed_cen") {
        return form->controls.experiment.answers.division;
    }
    if (name == "Ed_pok") {
        return form->controls.experiment.answers.reading;
    }
    // Any name other than the two above means the limit field; the rows use "Ed_pred" for it.
    return form->controls.experiment.answers.limit;
}

// Checks the label's geometry along with its words: the place and the height are fixed, and only
// the width follows the text. A caller must have clicked the check button first, as nothing here
// triggers the verdict.
void AnswersTest::check_verdict(const QString& text, const QColor& colour) const
{
    const QLabel* label = form->controls.experiment.answers.verdict;
    QCOMPARE(label->text(), text);
    // WindowText is the palette role in which a QLabel draws its text.
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    QCOMPARE(label->height(), 27);
    QCOMPARE(label->width(), label->sizeHint().width());
    // Guards against a size hint that is itself too narrow, which the comparison above would let
    // through with the text cut off.
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
    QCOMPARE(label->pos(), QPoint(813, 14));
}

// ---------------------------------------------------------------------------
// The check

void AnswersTest::check_data()
{
    // The values of a row are streamed in the order of these columns and must match their types
    // exactly; a bare literal is taken as a QString.
    QTest::addColumn<int>("r_box");
    QTest::addColumn<QString>("division");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<bool>("right");

    // Whole amperes, a comma, then two digits padded with zero: 198 gives «1,98» and 102 gives
    // «1,02», where an unpadded remainder would give «1,2».
    auto amperes = [](int hundredths) {
        return QStringLiteral("%1,%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    };

    // The right current for 1 … 10 Ω in hundredths of an ampere, and the
    // readings exactly 0.02 A below and above it. In doubles only 10 Ω with
    // «0,18» falls outside: 0.18 + 0.02 comes out just below 0.20.
    const int right_hundredths[] = {200, 100, 67, 50, 40, 33, 29, 25, 22, 20};
    for (int r = 1; r <= 10; ++r) {
        const int right = right_hundredths[r - 1];
        // Two rows for each resistance, at the edges of the tolerance. For 3 Ω the right current
        // is 0.67 A, so the readings are «0,65» and «0,69», and both count as right.
        for (int offset : {-2, 2}) {
            const QString reading = amperes(right + offset);
            const QByteArray name = QStringLiteral("%1 Ω, reading %2").arg(r).arg(reading).toUtf8();
            QTest::newRow(name.constData()) << r << "0,05" << reading << "2" << !(r == 10 && offset < 0);
        }
    }

    // Goes one hundredth past the tolerance on either side of 0.67: «0,64» and «0,70» are wrong,
    // the five readings between them right.
    for (int hundredths = 64; hundredths <= 70; ++hundredths) {
        const QByteArray name = QStringLiteral("3 Ω band, reading %1").arg(amperes(hundredths)).toUtf8();
        QTest::newRow(name.constData()) << 3 << "0,05" << amperes(hundredths) << "2"
                                        << (hundredths >= 65 && hundredths <= 69);
    }

    // The reading is compared as a number, so one decimal is enough: 2.0 / 5 is 0.40, and «0,4»
    // matches it.
    QTest::newRow("5 Ω, reading 0,4") << 5 << "0,05" << "0,4" << "2" << true;
    QTest::newRow("5 Ω, pasted blanks and exponent") << 5 << "0,05" << " 4e-1 " << "2" << true;
    // Division and limit are compared as text, unlike the reading: «0,050» and «2,0» equal the
    // right values as numbers and still make the verdict wrong.
    QTest::newRow("division 0,050") << 10 << "0,050" << "0,2" << "2" << false;
    QTest::newRow("division empty") << 10 << "" << "0,2" << "2" << false;
    QTest::newRow("limit 2,0") << 10 << "0,05" << "0,2" << "2,0" << false;
    QTest::newRow("limit empty") << 10 << "0,05" << "0,2" << "" << false;
    // A lone comma gives a verdict and no error box, unlike an empty field. It counts as 0, so the
    // bounds are -0.02 and 0.02, and neither 2.00 A nor 0.20 A lies between them.
    QTest::newRow("comma reading, 1 Ω") << 1 << "0,05" << "," << "2" << false;
    QTest::newRow("comma reading, 10 Ω") << 10 << "0,05" << "," << "2" << false;
}

void AnswersTest::check()
{
    QFETCH(int, r_box);
    QFETCH(QString, division);
    QFETCH(QString, reading);
    QFETCH(QString, limit);
    QFETCH(bool, right);

    set_resistance(r_box);
    // setText does not pass through the key filter, so rows may hold blanks, an exponent or a lone
    // comma that could not be typed.
    form->controls.experiment.answers.division->setText(division);
    form->controls.experiment.answers.reading->setText(reading);
    form->controls.experiment.answers.limit->setText(limit);

    // The table's answers follow from the double arithmetic of the bounds.
    const double right_current = QByteArray::number(2.0 / r_box, 'f', 2).toDouble();
    const double value = QString(reading).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble();
    // volatile makes the sum and the difference be stored as plain doubles. Kept in a wider
    // register, 0.18 + 0.02 could come out on the other side of 0.20 and turn the 10 Ω row round.
    volatile double lower = value - 0.02;
    volatile double upper = value + 0.02;
    // Works out the verdict afresh and holds it against the table before the window is asked, so a
    // wrong row shows up as a wrong row and not as a failure of the window.
    QCOMPARE(division == "0,05" && limit == "2" && right_current >= lower && right_current <= upper, right);

    const ErrorBox box = click_and_close_box(form->controls.experiment.check);
    QVERIFY(!box.shown);
    if (right) {
        check_verdict("Правильно", green);
    } else {
        check_verdict("Неправильно", red);
    }

    // The check reads the fields and nothing else changes them.
    QCOMPARE(form->controls.experiment.answers.division->text(), division);
    QCOMPARE(form->controls.experiment.answers.reading->text(), reading);
    QCOMPARE(form->controls.experiment.answers.limit->text(), limit);
}

// ---------------------------------------------------------------------------
// A reading that is not a number

void AnswersTest::conversion_error_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("message");

    // Begins with the closing quote, so a message is an opening quote, the reading as shown, and
    // this tail. The empty reading gives two quotes with nothing between them.
    const QString tail = QStringLiteral("' is not a valid floating point value.");
    QTest::newRow("empty") << "" << "'" + tail;
    // The largest double is about 1.8E308, so this is well formed but cannot be converted. It has
    // to be reported like text that is no number, not taken as infinity.
    QTest::newRow("beyond the range") << "1E400" << "'1E400" + tail;
    // Unicode calls these characters digits, but the conversion must refuse them, here and in the
    // fullwidth row, and show them unchanged.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٠٫٢") << QString::fromUtf8("'٠٫٢") + tail;
    QTest::newRow("fullwidth digits") << QString::fromUtf8("０，２") << QString::fromUtf8("'０，２") + tail;
    QTest::newRow("markup is shown as typed") << "<b>0,2</b>" << "'<b>0,2</b>" + tail;
    // Tab, line feed, delete and null each turn into their visible symbol. The null is added as a
    // QChar of its own, since one inside the literal would end the string for fromUtf8.
    QTest::newRow("control characters are shown as symbols")
        << QString::fromUtf8("0,2\t\n\x7f") + QChar(0) + "1" << QString::fromUtf8("'0,2␉␊␡␀1") + tail;
    // 1 << 20 is 1,048,576 characters. The message keeps the first 60 and puts an ellipsis
    // (U+2026) after them, while the field itself keeps the whole text.
    QTest::newRow("a megabyte of digits")
        << QString(1 << 20, QLatin1Char('7')) << "'" + QString(60, QLatin1Char('7')) + QChar(0x2026) + tail;
    QTest::newRow("a megabyte of letters")
        << QString(1 << 20, QLatin1Char('x')) << "'" + QString(60, QLatin1Char('x')) + QChar(0x2026) + tail;
    // With the row below this fixes the edge of the cut: 61 characters lose one and gain the
    // ellipsis, 60 are shown whole without it.
    QTest::newRow("61 characters are cut") << QString(61, QLatin1Char('x'))
                                           << "'" + QString(60, QLatin1Char('x')) + QChar(0x2026) + tail;
    QTest::newRow("60 characters are whole") << QString(60, QLatin1Char('x'))
                                             << "'" + QString(60, QLatin1Char('x')) + tail;
}

void AnswersTest::conversion_error()
{
    QFETCH(QString, reading);
    QFETCH(QString, message);

    // A right verdict first, which the failed check must leave as it is.
    set_resistance(10);
    form->controls.experiment.answers.division->setText("0,05");
    form->controls.experiment.answers.reading->setText("0,2");
    form->controls.experiment.answers.limit->setText("2");
    // If this first check opened a box, the later comparison of the verdict would prove nothing
    // about the failed check.
    QVERIFY(!click_and_close_box(form->controls.experiment.check).shown);
    check_verdict("Правильно", green);

    // The bad reading arrives the way a pupil can bring it: pasted.
    form->controls.experiment.answers.reading->clear();
    if (!reading.isEmpty()) {
        QApplication::clipboard()->setText(reading);
        form->controls.experiment.answers.reading->setFocus();
        // Shift+Insert, because the filter drops Ctrl+V. A paste also goes round the filter, which
        // is how letters and control characters can get into the field.
        QTest::keyClick(form->controls.experiment.answers.reading, Qt::Key_Insert, Qt::ShiftModifier);
    }
    // QLineEdit holds 32,767 characters unless told otherwise, so the megabyte rows pass only if
    // the field's limit was raised. With the sizes compared first, a cut text fails with two
    // numbers.
    QCOMPARE(form->controls.experiment.answers.reading->text().size(), reading.size());  // no length limit
    QCOMPARE(form->controls.experiment.answers.reading->text(), reading);

    const ErrorBox box = click_and_close_box(form->controls.experiment.check);
    QVERIFY(box.shown);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.standard_buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.button_count, 1);
    QCOMPARE(box.title, QStringLiteral("Измерение силы тока"));
    QCOMPARE(box.text, message);
    // Plain text is what keeps the row with <b> literal; with Qt::AutoText the box could take the
    // tags as formatting and hide them.
    QCOMPARE(box.format, Qt::PlainText);

    check_verdict("Правильно", green);
    QCOMPARE(form->controls.experiment.answers.division->text(), QStringLiteral("0,05"));
    QCOMPARE(form->controls.experiment.answers.reading->text(), reading);
    QCOMPARE(form->controls.experiment.answers.limit->text(), QStringLiteral("2"));
}

// ---------------------------------------------------------------------------
// The key filter

void AnswersTest::filter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("others");  // the text of the other two fields
    // The key presses are only recorded in the row; filter() plays them back with simulate() once
    // the field is filled and has the focus.
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("expected");

    auto typed = [](const QString& text) {
        QTestEventList keys;
        keys.addKeyClicks(text);
        return keys;
    };
    // Home and then Shift+End, because the filter drops Ctrl+A and no selection would come of it.
    auto select_all = [] {
        QTestEventList keys;
        keys.addKeyClick(Qt::Key_Home);
        keys.addKeyClick(Qt::Key_End, Qt::ShiftModifier);
        return keys;
    };

    QTest::newRow("full stop becomes comma") << "Ed_pok" << "" << "" << typed("1.5") << "1,5";
    QTest::newRow("each field filters") << "Ed_cen" << "" << "" << typed("0.05") << "0,05";
    QTest::newRow("second comma ignored") << "Ed_pred" << "" << "" << typed("1,5,3") << "1,53";
    QTest::newRow("full stop after comma ignored") << "Ed_pok" << "" << "" << typed("1,2.3.") << "1,23";
    // After setText the cursor is at the end. The comma and the full stop are both dropped because
    // «0,5» holds a comma already, and the 7 is added: «0,57».
    QTest::newRow("comma in the text already") << "Ed_pok" << "0,5" << "" << typed(",.7") << "0,57";
    QTest::newRow("other fields' commas do not count") << "Ed_pok" << "" << "0,5" << typed("0.2") << "0,2";
    QTest::newRow("letters, signs and blanks ignored")
        << "Ed_pok" << "" << "" << typed("-1a+2E e;/ x3") << "123";
    // The lambda is called on the spot, so the row receives the finished list of keys and not the
    // lambda.
    QTest::newRow("enter and escape ignored") << "Ed_pok" << "12" << "" << [] {
        QTestEventList keys;
        keys.addKeyClick(Qt::Key_Return);
        keys.addKeyClick(Qt::Key_Enter);
        keys.addKeyClick(Qt::Key_Escape);
        return keys;
    }() << "12";

    // The comma typed would replace the one selected and leave a single comma, yet it is dropped:
    // the filter looks at the whole text and pays no heed to the selection.
    QTest::newRow("comma judged by the whole text, not the selection") << "Ed_pok" << "1,5" << "" << [&] {
        QTestEventList keys = select_all();
        keys.addKeyClick(Qt::Key_Comma);
        keys.addKeyClick(Qt::Key_Period);
        return keys;
    }() << "1,5";
    QTest::newRow("digit replaces the selection") << "Ed_pok" << "1,5" << "" << [&] {
        QTestEventList keys = select_all();
        keys.addKeyClick(Qt::Key_7);
        return keys;
    }() << "7";
    // «15» has no comma, so the full stop passes, turns into a comma and replaces both digits.
    // Nothing requires a digit before the comma.
    QTest::newRow("full stop replaces the selection as a comma") << "Ed_pok" << "15" << "" << [&] {
        QTestEventList keys = select_all();
        keys.addKeyClick(Qt::Key_Period);
        keys.addKeyClicks("5");
        return keys;
    }() << ",5";

    QTest::newRow("backspace") << "Ed_pok" << "123" << "" << [] {
        QTestEventList keys;
        keys.addKeyClick(Qt::Key_Backspace);
        return keys;
    }() << "12";
    QTest::newRow("delete, arrows, home and end") << "Ed_pok" << "1234" << "" << [] {
        QTestEventList keys;
        keys.addKeyClick(Qt::Key_Home);
        keys.addKeyClick(Qt::Key_Right);
        keys.addKeyClick(Qt::Key_Delete);  // 134
        keys.addKeyClick(Qt::Key_End);
        keys.addKeyClick(Qt::Key_Left);
        keys.addKeyClicks("9");  // 1394
        keys.addKeyClick(Qt::Key_Home);
        keys.addKeyClicks(".");  // ,1394
        return keys;
    }() << ",1394";

    // Had Ctrl+A selected the text, the 3 would have replaced it and left «3».
    QTest::newRow("ctrl+a does not select") << "Ed_pok" << "12" << "" << [] {
        QTestEventList keys;
        keys.addKeyClick(Qt::Key_A, Qt::ControlModifier);
        keys.addKeyClicks("3");
        return keys;
    }() << "123";
    QTest::newRow("ctrl+x does not cut") << "Ed_pok" << "12" << "" << [&] {
        QTestEventList keys = select_all();
        keys.addKeyClick(Qt::Key_X, Qt::ControlModifier);
        return keys;
    }() << "12";
    QTest::newRow("ctrl+v does not paste") << "Ed_pok" << "12" << "" << [] {
        QTestEventList keys;
        keys.addKeyClick(Qt::Key_V, Qt::ControlModifier);
        return keys;
    }() << "12";
    QTest::newRow("ctrl+z does not undo") << "Ed_pok" << "" << "" << [] {
        QTestEventList keys;
        keys.addKeyClicks("12");
        keys.addKeyClick(Qt::Key_Z, Qt::ControlModifier);
        keys.addKeyClick(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        return keys;
    }() << "12";
    // The clipboard holds «-3.a,4», which is added to «1,2» as it is, with its letter, its sign,
    // its full stop and a second comma.
    QTest::newRow("shift+insert pastes unfiltered") << "Ed_pok" << "1,2" << "" << [] {
        QTestEventList keys;
        keys.addKeyClick(Qt::Key_Insert, Qt::ShiftModifier);
        return keys;
    }() << "1,2-3.a,4";
}

void AnswersTest::filter()
{
    QFETCH(QString, name);
    QFETCH(QString, start);
    QFETCH(QString, others);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, expected);

    // Set for all rows, so that a paste that should not happen shows in the text instead of
    // passing because the clipboard was empty.
    QApplication::clipboard()->setText("-3.a,4");
    // All three fields get the text of the others first; the field under test is overwritten after
    // that, so this order matters.
    for (QLineEdit* each : {form->controls.experiment.answers.division, form->controls.experiment.answers.reading, form->controls.experiment.answers.limit}) {
        each->setText(others);
    }
    QLineEdit* edit = field(name);
    edit->setText(start);
    // setFocus() without a reason leaves the cursor where it is. Focus arriving by Tab would
    // select the text, and the first key typed would replace it.
    edit->setFocus();
    keys.simulate(edit);

    QCOMPARE(edit->text(), expected);
    for (QLineEdit* each : {form->controls.experiment.answers.division, form->controls.experiment.answers.reading, form->controls.experiment.answers.limit}) {
        if (each != edit) {
            QCOMPARE(each->text(), others);
        }
    }
}

// Text that arrives whole from an input method (the web platform sends all
// typed text so): the same filter as typed keys, character by character.
void AnswersTest::input_method_text_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("preview");  // a composition's preview shown before the text, or none
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("full stop becomes comma") << "" << "" << "0.05" << "0,05";
    QTest::newRow("second comma ignored") << "" << "" << "1,5,3" << "1,53";
    QTest::newRow("comma in the text already") << "0,5" << "" << ".7" << "0,57";
    QTest::newRow("letters, signs and blanks ignored") << "" << "" << "-1a+2E e;/ x3" << "123";
    QTest::newRow("nothing that passes") << "4" << "" << "abc" << "4";
    QTest::newRow("one character") << "1" << "" << "." << "1,";
    // The preview «0.5» is on show when the same text is committed. It must count once and be
    // filtered: 2 followed by «0,5» gives «20,5».
    QTest::newRow("a composition's text") << "2" << "0.5" << "0.5" << "20,5";
}

void AnswersTest::input_method_text()
{
    QFETCH(QString, start);
    QFETCH(QString, preview);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QLineEdit* edit = form->controls.experiment.answers.reading;
    edit->setText(start);
    edit->setFocus();
    if (!preview.isEmpty()) {
        // A preview without a commit string is drawn at the cursor but is not part of text().
        QInputMethodEvent composing(preview, {});
        QApplication::sendEvent(edit, &composing);
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);

    QCOMPARE(edit->text(), expected);
    // No preview is left behind: ending any composition draws the same.
    const QImage drawn = edit->grab().toImage();
    QInputMethodEvent end;
    QApplication::sendEvent(edit, &end);
    QCOMPARE(edit->grab().toImage(), drawn);
}

void AnswersTest::platform_keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");  // after typing «12», Left, the key, «5»

    // Typed as KeyboardModifiers because a row's value must have exactly the type of its column,
    // and Qt::ControlModifier alone is of the enum type. The int() around the keys has the same
    // reason.
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // After Left the cursor is between 1 and 2. A dropped key leaves it there and the 5 gives
    // «152»; a paste of the clipboard's 7 would give «1752».
    QTest::newRow("ctrl+v, no text") << int(Qt::Key_V) << ctrl << "" << "152";
    QTest::newRow("ctrl+v, control character") << int(Qt::Key_V) << ctrl << "\x16" << "152";
    QTest::newRow("ctrl+a, no text") << int(Qt::Key_A) << ctrl << "" << "152";
    QTest::newRow("ctrl+z, no text") << int(Qt::Key_Z) << ctrl << "" << "152";
    QTest::newRow("ctrl+z, control character") << int(Qt::Key_Z) << ctrl << "\x1a" << "152";
    // The text of this key is a control character, but it must still edit: Delete takes the 2 away
    // and leaves «15», Backspace in the next row takes the 1 and leaves «52». A filter that
    // dropped keys by their text alone would break both.
    QTest::newRow("delete with its X11 text") << int(Qt::Key_Delete) << Qt::KeyboardModifiers() << "\x7f" << "15";
    QTest::newRow("backspace with its text") << int(Qt::Key_Backspace) << Qt::KeyboardModifiers() << "\b" << "52";
    QTest::newRow("escape with its text") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << "\x1b" << "152";
}

void AnswersTest::platform_keys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QApplication::clipboard()->setText("7");
    form->controls.experiment.answers.reading->clear();
    form->controls.experiment.answers.reading->setFocus();
    QTest::keyClicks(form->controls.experiment.answers.reading, "12");
    QTest::keyClick(form->controls.experiment.answers.reading, Qt::Key_Left);
    send_key(form->controls.experiment.answers.reading, key, modifiers, text);
    QTest::keyClicks(form->controls.experiment.answers.reading, "5");
    QCOMPARE(form->controls.experiment.answers.reading->text(), expected);
}

void AnswersTest::non_latin_characters_are_dropped_data()
{
    QTest::addColumn<QString>("characters");
    QTest::newRow("Cyrillic letters") << QString::fromUtf8("аАбЮ");
    QTest::newRow("Arabic-Indic digits and decimal sign") << QString::fromUtf8("٣٫٥");
    QTest::newRow("fullwidth digits, comma and full stop") << QString::fromUtf8("５，．");
    QTest::newRow("other digits") << QString::fromUtf8("५๓߃");  // Devanagari, Thai, N'Ko
    QTest::newRow("no-break space and minus sign") << QString::fromUtf8("\u00a0\u2212");
}

void AnswersTest::non_latin_characters_are_dropped()
{
    QFETCH(QString, characters);
    form->controls.experiment.answers.reading->setText("1");
    form->controls.experiment.answers.reading->setFocus();
    // Goes through UTF-16 units, which works because each character in the rows fits in one.
    for (QChar c : characters) {
        type_character(form->controls.experiment.answers.reading, c);
    }
    // Shows that the field still takes input and that no comma was counted among the dropped
    // characters, or the full stop would be refused.
    QTest::keyClicks(form->controls.experiment.answers.reading, ".5");
    QCOMPARE(form->controls.experiment.answers.reading->text(), QStringLiteral("1,5"));
}

void AnswersTest::control_letters_leave_the_clipboard_alone()
{
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText("9");
    form->controls.experiment.answers.reading->setText("1,5");
    form->controls.experiment.answers.reading->setFocus();
    // Copy and cut do nothing without a selection, so the test would pass for the wrong reason if
    // this were left out.
    form->controls.experiment.answers.reading->selectAll();

    QTest::keyClick(form->controls.experiment.answers.reading, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("9"));
    QTest::keyClick(form->controls.experiment.answers.reading, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("9"));
    QCOMPARE(form->controls.experiment.answers.reading->text(), QStringLiteral("1,5"));

    // The clipboard itself works: copying by other means reaches it.
    form->controls.experiment.answers.reading->copy();
    QCOMPARE(clipboard->text(), QStringLiteral("1,5"));
}

void AnswersTest::tab_moves_the_focus_on()
{
    form->controls.experiment.answers.division->setFocus();
    QCOMPARE(QApplication::focusWidget(), form->controls.experiment.answers.division);
    QTest::keyClick(form->controls.experiment.answers.division, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->controls.experiment.answers.reading);
    QTest::keyClick(form->controls.experiment.answers.reading, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->controls.experiment.answers.limit);
    // Shift+Tab reaches Qt as the key Backtab with Shift held, not as Tab.
    QTest::keyClick(form->controls.experiment.answers.limit, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form->controls.experiment.answers.reading);
    // The fields start with «0», and arriving by Tab selects it, so a tab character let through
    // would have replaced it.
    QCOMPARE(form->controls.experiment.answers.reading->text(), QStringLiteral("0"));  // no tab character typed
}

void AnswersTest::verdict_label_stays_27_px_high_whatever_its_font()
{
    QFont font = form->controls.experiment.answers.verdict->font();
    // Letters 40 px high need more than the 27 px of the label, so a label that took its height
    // from the font would grow here.
    font.setPixelSize(40);
    form->controls.experiment.answers.verdict->setFont(font);
    set_resistance(10);
    form->controls.experiment.answers.division->setText("0,05");
    form->controls.experiment.answers.reading->setText("0,2");
    form->controls.experiment.answers.limit->setText("2");
    QTest::mouseClick(form->controls.experiment.check, Qt::LeftButton);
    check_verdict("Правильно", green);
    const int right_width = form->controls.experiment.answers.verdict->width();
    form->controls.experiment.answers.limit->setText("2,0");
    QTest::mouseClick(form->controls.experiment.check, Qt::LeftButton);
    check_verdict("Неправильно", red);
    // The second word is longer, so the width must have been worked out again for the new text
    // instead of being kept from the first.
    QVERIFY(form->controls.experiment.answers.verdict->width() > right_width);
}

// ---------------------------------------------------------------------------
// The reset

void AnswersTest::reset_empties_fields_and_verdict()
{
    // A new window shows «0» in this field, while the reset leaves the fields empty; the two
    // states are not the same.
    QCOMPARE(form->controls.experiment.answers.division->text(), QStringLiteral("0"));
    set_resistance(10);
    form->controls.experiment.answers.division->setText("0,05");
    // The reading gives bounds of 0.28 and 0.32, which leave out the right 0.20 A, so there is a
    // verdict for the reset to remove.
    form->controls.experiment.answers.reading->setText("0,3");
    form->controls.experiment.answers.limit->setText("2");
    QTest::mouseClick(form->controls.experiment.check, Qt::LeftButton);
    check_verdict("Неправильно", red);

    QTest::mouseClick(form->controls.experiment.reset, Qt::LeftButton);
    for (QLineEdit* each : {form->controls.experiment.answers.division, form->controls.experiment.answers.reading, form->controls.experiment.answers.limit}) {
        QCOMPARE(each->text(), QString());
    }
    QCOMPARE(form->controls.experiment.answers.verdict->text(), QString());
    QCOMPARE(form->controls.experiment.answers.verdict->height(), 27);
    // With no text the label shrinks to its size hint, but the height above stays 27, as with any
    // other verdict.
    QCOMPARE(form->controls.experiment.answers.verdict->width(), form->controls.experiment.answers.verdict->sizeHint().width());
    QCOMPARE(form->bench.state().r_box, 10);  // the bench is untouched

    // The emptied reading is not a number: checking now gives the error box.
    QVERIFY(click_and_close_box(form->controls.experiment.check).shown);
    QCOMPARE(form->controls.experiment.answers.verdict->text(), QString());
}

QTEST_MAIN(AnswersTest)
#include "test_answers.moc"
