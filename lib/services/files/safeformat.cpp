/*
 * Expands a checked format at run time. Apply walks the format, copies ordinary text and, for each
 * conversion, has ReadSpec parse it and Converted turn the next argument into text. Numbers pass
 * through tNumber, which keeps the sign apart until zero padding is done; blank padding to the
 * width comes last, in Apply. Inserted text is not scanned again, so a "%" inside an argument
 * stays as it is.
 */
#include "safeformat.h"

#include "cp1252.h"

#include <QLocale>
#include <cmath>
#include <string>

namespace kdr::safeformat {

using namespace Qt::StringLiterals;

namespace {

// A precision of -1 means none was given, which differs from an explicit 0; a width of 0 adds no
// padding.
struct tField {
    bool left = false;
    bool zeros = false;
    int width = 0;
    int precision = -1;
    char conversion = 's';
};

// Moves p past the digits; without digits the result is 0, so "%.f" means no decimals.
int ReadNumber(const char*& p) {
    int value = 0;
    while (*p >= '0' && *p <= '9')
        value = value * 10 + (*p++ - '0');
    return value;
}

// Starts just behind the "%" and leaves p behind the conversion letter. "%-8.3f" gives left, width
// 8, precision 3 and 'f'.
tField ReadSpec(const char*& p) {
    tField field;
    for (;; ++p) {
        if (*p == '-')
            field.left = true;
        else if (*p == '0')
            field.zeros = true;
        else
            break;
    }
    field.width = ReadNumber(p);
    if (*p == '.') field.precision = ReadNumber(++p);
    field.conversion = *p;
    // Staying on the closing NUL keeps Apply from reading past the end of the format.
    if (*p != '\0') ++p;
    return field;
}

QString Grouped(const QString& digits) {
    QString result;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: "1234567" gets them at i = 1
        // and i = 4, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) result += u',';
        result += digits[i];
    }
    return result;
}

// Sign and digits apart, so zero padding goes between them.
struct tNumber {
    bool negative = false;
    QString digits;
};

tNumber IntegerText(const tArg& arg, const tField& field) {
    tNumber number;
    if (field.conversion == 'x' || field.conversion == 'X') {
        // Hex shows the bit pattern without a sign; a 32-bit -1 gives "ffffffff".
        number.digits = QString::number(arg.bits, 16);
        if (field.conversion == 'X') number.digits = number.digits.toUpper();
    } else if (arg.isUnsigned) {
        number.digits = QString::number(arg.bits);
    } else {
        number.negative = arg.integer < 0;
        // Through the unsigned magnitude, so the smallest value has a magnitude too.
        const unsigned long long magnitude =
            number.negative ? 0ull - static_cast<unsigned long long>(arg.integer) : arg.bits;
        number.digits = QString::number(magnitude);
    }
    // A minimum digit count, not a cut: 7 with precision 3 becomes "007", 12345 stays.
    if (field.precision > number.digits.size())
        number.digits = number.digits.rightJustified(field.precision, u'0');
    return number;
}

tNumber RealText(double value, int decimals, bool grouped) {
    tNumber number;
    // Negative zero is shown without a minus.
    number.negative = std::signbit(value) && value != 0;
    // The C locale keeps "." as the decimal point whatever the user's settings.
    number.digits = QLocale::c().toString(std::fabs(value), 'f', decimals);
    if (grouped && std::isfinite(value)) {
        const qsizetype point = number.digits.indexOf(u'.');
        const QString whole = point < 0 ? number.digits : number.digits.left(point);
        // Only the whole part is grouped: "1234.50" becomes "1,234" plus ".50".
        number.digits = Grouped(whole) + (point < 0 ? QString() : number.digits.mid(point));
    }
    return number;
}

QString Converted(const tArg& arg, const tField& field) {
    tNumber number;
    switch (field.conversion) {
    case 's':
        // Returns early, so the zero flag does not affect text.
        return field.precision >= 0 ? arg.text.left(field.precision) : arg.text;
    case 'f':
        number = RealText(arg.real, field.precision >= 0 ? field.precision : 6, false);
        break;
    case 'n':
        // Stays in integer arithmetic, since a double cannot hold every 64-bit value exactly. The
        // default tField selects plain decimal digits.
        if (arg.kind == tArgKind::Integer && field.precision == 0) {
            number = IntegerText(arg, tField{});
            number.digits = Grouped(number.digits);
        } else {
            const double value =
                arg.kind == tArgKind::Integer
                    ? (arg.isUnsigned ? static_cast<double>(arg.bits) : static_cast<double>(arg.integer))
                    : arg.real;
            number = RealText(value, field.precision >= 0 ? field.precision : 2, true);
        }
        break;
    default:
        number = IntegerText(arg, field);
        break;
    }
    const QString sign = number.negative ? u"-"_s : QString();
    // The sign uses up one place of the width: -42 with "%05d" pads "42" to four digits, giving
    // "-0042". Left-justifying overrides zero padding.
    if (field.zeros && !field.left)
        return sign + number.digits.rightJustified(field.width - sign.size(), u'0');
    return sign + number.digits;
}

} // namespace

QString Cp1252Text(std::string_view bytes) {
    return QString::fromStdString(Cp1252ToUtf8(std::string(bytes)));
}

QString Apply(const char* format, const tArg* args, std::size_t count) {
    QString result;
    std::size_t used = 0;
    // Start of the ordinary text not yet copied; it is moved on after each conversion.
    const char* literal = format;
    const char* p = format;
    while (*p != '\0') {
        if (*p != '%') {
            ++p;
            continue;
        }
        result += QString::fromUtf8(literal, p - literal);
        ++p;
        if (*p == '%') {
            result += u'%';
            literal = ++p;
            continue;
        }
        const tField field = ReadSpec(p);
        literal = p;
        // The compile-time check makes these hold; they guard a format assembled by hand all the same.
        if (used == count || field.conversion == '\0') break;
        const QString text = Converted(args[used++], field);
        // The width only pads; a longer text is kept whole.
        result += field.left ? text.leftJustified(field.width) : text.rightJustified(field.width);
    }
    result += QString::fromUtf8(literal, p - literal);
    return result;
}

} // namespace kdr::safeformat
