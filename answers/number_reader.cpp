#include "answers/number_reader.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <stdexcept>
#include <string>

namespace {

bool is_digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// strtod in the C locale, whatever locale the program runs in, so that the
// decimal point is always the full stop of the text built below.
double c_strtod(const std::string& text)
{
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(text.c_str(), nullptr, c_locale);
}

// The field's text as the conversion error quotes it. A pasted text may be
// megabytes long, and a message box lays out all of its text at once, which
// can stall the window for a long time: a long text is cut after its first
// characters and marked with "…". Control characters are shown by their
// visible symbols (␀, ␊, ...), so that a NUL cannot end the message early
// and a line break cannot split it.
QString quoted_field_text(const QString& text)
{
    constexpr qsizetype shown = 60;
    QString quoted = text;
    if (text.size() > shown) {
        // Never split a character that takes two code units.
        const qsizetype cut = text[shown - 1].isHighSurrogate() ? shown - 1 : shown;
        quoted = text.left(cut) + QChar(0x2026);
    }
    for (QChar& c : quoted) {
        if (c.unicode() < 0x20) {
            c = QChar(0x2400 + c.unicode());
        } else if (c.unicode() == 0x7f) {
            c = QChar(0x2421);
        }
    }
    return quoted;
}

}  // namespace

std::optional<double> parse_number(const QString& text)
{
    const qsizetype end = text.size();
    qsizetype i = 0;
    std::string c_text;  // the same number in the C library's notation

    auto skip_blanks = [&] {
        while (i < end && text[i] == QLatin1Char(' ')) {
            ++i;
        }
    };
    auto take_digits = [&] {
        qsizetype count = 0;
        while (i < end && is_digit(text[i])) {
            c_text += static_cast<char>(text[i].unicode());
            ++i;
            ++count;
        }
        return count;
    };
    auto take_sign = [&] {
        if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            c_text += static_cast<char>(text[i].unicode());
            ++i;
        }
    };

    skip_blanks();
    take_sign();
    c_text += '0';  // so that «,5» and «-,5» read as 0.5 and -0.5
    qsizetype mantissa = take_digits();
    if (i < end && text[i] == QLatin1Char(',')) {
        c_text += '.';
        ++i;
        mantissa += 1 + take_digits();
    }
    if (mantissa == 0) {
        return std::nullopt;
    }
    if (i < end && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        c_text += 'e';
        ++i;
        take_sign();
        if (take_digits() == 0) {
            return std::nullopt;
        }
    }
    skip_blanks();
    if (i != end) {
        return std::nullopt;
    }

    const double value = c_strtod(c_text);
    if (std::isinf(value)) {
        return std::nullopt;  // beyond the range of a double
    }
    return value;
}

double read_number(const QString& text)
{
    if (const std::optional<double> value = parse_number(text)) {
        return *value;
    }
    throw std::invalid_argument(
        QStringLiteral("'%1' is not a valid floating point value").arg(quoted_field_text(text)).toStdString());
}
