#include "answers/number_reader.h"

#include <QStringView>
#include <stdexcept>
#include <string_view>

#include "answers/number_grammar.h"

namespace {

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
        const qsizetype cut = text.at(shown - 1).isHighSurrogate() ? shown - 1 : shown;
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
    // QString holds UTF-16 code units, which the grammar reads as they are.
    const QStringView view(text);
    return parse_number_utf16(std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size())));
}

double read_number(const QString& text)
{
    if (const std::optional<double> value = parse_number(text)) {
        return *value;
    }
    throw std::invalid_argument(
        QStringLiteral("'%1' is not a valid floating point value").arg(quoted_field_text(text)).toStdString());
}
