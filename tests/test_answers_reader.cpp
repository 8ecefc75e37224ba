// Reading the current as the pupil writes it: blanks, sign, digits with a
// decimal comma, exponent; the nearest double, or the conversion error.

#include <QtTest>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include "answers/number_reader.h"
#include "tests/qt_test_versions.h"

// Makes the optional a type QVariant can carry, so a table row can state that no number is
// expected.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Comparing doubles directly would not do: == takes 0.0 and -0.0 for equal, and QCOMPARE on
// doubles allows a small relative error.
std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

}  // namespace

// Each table row of reader() goes through both parse_number and read_number, which must agree: the
// same bits for a number, an empty result and an exception for anything else. The second pair of
// slots checks the text that exception carries.
class NumberReaderTest : public QObject {
    Q_OBJECT

private slots:
    void reader_data();
    void reader();
    void conversion_error_message_data();
    void conversion_error_message();
};

void NumberReaderTest::reader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("value");  // nothing: not a number

    const std::optional<double> rejected;
    auto row = [](const char* name, const QString& text, std::optional<double> value) {
        QTest::newRow(name) << text << value;
    };

    row("integer", "2", 2.0);
    row("decimal comma", "0,4", 0.4);
    row("comma first", ",5", 0.5);
    row("comma last", "5,", 5.0);
    // A comma without digits on either side counts as zero, whereas "e5" below, with neither digit
    // nor comma, is rejected.
    row("comma alone", ",", 0.0);
    row("blanks, sign and exponent", "  +1,5E-1  ", 0.15);
    row("small e with plus", "2,5e+2", 250.0);
    row("comma then exponent", ",E1", 0.0);
    row("negative zero", "-0", -0.0);
    row("negative comma alone", "-,", -0.0);
    row("negative fraction", "-,25", -0.25);
    row("underflow gives zero", "1E-400", 0.0);
    row("largest double", "1,7976931348623157E308", 1.7976931348623157E308);
    row("1E308 in digits", "1" + QString(308, QLatin1Char('0')), 1E308);
    // Too small for a double: zero with the text's sign, however the digits
    // and the exponent share the power of ten; the smallest double survives.
    row("underflow keeps the sign", "-1E-400", -0.0);
    // The digits alone make 1E400, beyond the range, but with E-800 the value is 1E-400, so only
    // the combined power may decide.
    row("underflow from many digits", "1" + QString(400, QLatin1Char('0')) + "E-800", 0.0);
    // This exponent does not fit in 64 bits; it must still act as a hugely negative one.
    row("underflow from a huge exponent", "5E-99999999999999999999", 0.0);
    // A zero stays zero whatever the exponent, while the same exponent after a 1 is rejected
    // below.
    row("zero with a huge exponent", "0E99999999999999999999", 0.0);
    row("smallest double", "4,9E-324", std::numeric_limits<double>::denorm_min());
    row("just above half the smallest double", "2,4703282292062328E-324", std::numeric_limits<double>::denorm_min());
    row("just below half the smallest double", "2,4703282292062327E-324", 0.0);
    // 400 zeros after the comma and then a 1 make 1E-401; times 1E700 that is 1E299.
    row("tiny fraction, large exponent", "," + QString(400, QLatin1Char('0')) + "1E700", 1E299);

    row("empty", "", rejected);
    row("blanks only", "   ", rejected);
    row("sign only", "-", rejected);
    row("two commas", "1,2,3", rejected);
    row("exponent without digits", "1e", rejected);
    row("exponent sign without digits", "1e+", rejected);
    row("exponent alone", "e5", rejected);
    row("hexadecimal", "0x10", rejected);
    row("infinity word", "inf", rejected);
    row("not-a-number word", "nan", rejected);
    row("full stop", "1.5", rejected);
    row("blank inside", "1 2", rejected);
    row("blank after sign", "- 1", rejected);
    row("tab is no blank", "\t1", rejected);
    // QChar::isDigit() accepts this character, so a digit test built on it would let the row
    // through.
    row("Arabic-Indic digit", QString::fromUtf8("٣"), rejected);
    row("fullwidth digit", QString::fromUtf8("５"), rejected);
    row("digit then fullwidth digit", QString::fromUtf8("1５"), rejected);
    // Joined from single characters because a plain string literal would end at the NUL.
    row("NUL after digit", QString(QChar(u'1')) + QChar(0), rejected);
    row("beyond the range", "1E400", rejected);
    row("beyond the range, negative", "-1E400", rejected);
    // Past the midpoint between the largest double and 2^1024, so it cannot round back into the
    // range.
    row("just above the largest double", "1,7976931348623159E308", rejected);
    row("1E309 in digits", "1" + QString(309, QLatin1Char('0')), rejected);
    // 1E-401 times 1E800 is 1E399, still too large.
    row("beyond the range from a fraction", "," + QString(400, QLatin1Char('0')) + "1E800", rejected);
    row("beyond the range by a huge exponent", "1E99999999999999999999", rejected);
    row("10 000 digits", QString(10000, QLatin1Char('9')), rejected);

    // 1 + 2^-53 lies exactly halfway between 1 and the next double up: it
    // rounds to even (1), and any further digit that is not zero tips it up.
    const QString halfway = QStringLiteral("1,00000000000000011102230246251565404236316680908203125");
    row("halfway rounds to even", halfway, 1.0);
    // The deciding digit stands 5000 zeros further on, so digits may not be dropped after a fixed
    // count.
    row("halfway then a 1 far behind", halfway + QString(5000, QLatin1Char('0')) + "1",
        std::nextafter(1.0, 2.0));
    // The final 5 becomes 49999999999, a little less, so the value falls back to 1.
    row("just below halfway", halfway.chopped(1) + "49999999999", 1.0);
}

void NumberReaderTest::reader()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, value);

    const std::optional<double> read = parse_number(text);
    // Must come before the dereference below: on a mismatch QCOMPARE leaves the function, so an
    // empty result is never read.
    QCOMPARE(read.has_value(), value.has_value());
    if (value) {
        QCOMPARE(bits(*read), bits(*value));  // bit for bit, the sign of zero included
        QCOMPARE(bits(read_number(text)), bits(*value));
    } else {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, read_number(text));
    }
}

void NumberReaderTest::conversion_error_message_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    const QString tail = QStringLiteral("' is not a valid floating point value");
    QTest::newRow("empty") << "" << "'" + tail;
    QTest::newRow("quoted as it is") << "1,2,3" << "'1,2,3" + tail;
    // Building the message with chained QString::arg() calls could replace these marks.
    QTest::newRow("a percent sign is no placeholder") << "%1%2" << "'%1%2" + tail;
    // A character of two code units just inside the cut is dropped whole.
    QTest::newRow("cut before a surrogate pair")
        << QString(59, QLatin1Char('x')) + QString::fromUtf8("😀") + "x"
        << "'" + QString(59, QLatin1Char('x')) + QChar(0x2026) + tail;
    // The cut falls after 60 UTF-16 units. Here 58 + 2 fills them exactly and only the last x
    // goes; in the row above, 59 + 2 would split the pair, so 59 remain.
    QTest::newRow("surrogate pair before the cut kept")
        << QString(58, QLatin1Char('x')) + QString::fromUtf8("😀") + "x"
        << "'" + QString(58, QLatin1Char('x')) + QString::fromUtf8("😀") + QChar(0x2026) + tail;
}

void NumberReaderTest::conversion_error_message()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        read_number(text);
        QFAIL("no conversion error");
    } catch (const std::invalid_argument& error) {
        // The message is decoded as UTF-8, which the ellipsis and the emoji need to compare equal.
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
}

QTEST_APPLESS_MAIN(NumberReaderTest)
#include "test_answers_reader.moc"
