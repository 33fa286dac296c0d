#pragma once

// Messages built from a format that is a literal of the program and arguments that may hold outside
// text (file names, web data, abbreviations). The format is checked against the arguments at compile
// time, so outside text can never act as a format.
//
// Conversions: %s any text (QString, QStringView, QLatin1StringView; std::string, std::string_view,
// const char* and QByteArray as Windows-1252 bytes); %d %u %x %X integers; %f real numbers; %n integers
// or reals with "," thousands separators and 2 decimals unless a precision is given; %% a "%".
// Flags "-" (left-justify) and "0" (zero padding), a width and a precision may precede the letter; a
// precision cuts %s, gives %d at least that many digits, and sets the decimals of %f and %n.

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace kdr {

namespace safeformat {

enum class tArgKind : unsigned char { Text, Integer, Real };

template <typename T>
constexpr bool kIsCharacter =
    std::is_same_v<T, char> || std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> ||
    std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t> || std::is_same_v<T, bool>;

template <typename T>
constexpr bool kIsText =
    std::is_convertible_v<const T&, QStringView> || std::is_convertible_v<const T&, std::string_view> ||
    std::is_same_v<T, QByteArray> || std::is_same_v<T, QLatin1StringView>;

template <typename T>
constexpr bool kIsInteger = std::is_integral_v<T> && !kIsCharacter<T>;

template <typename T>
consteval tArgKind KindOf() {
    using U = std::remove_cvref_t<T>;
    static_assert(kIsText<U> || kIsInteger<U> || std::is_floating_point_v<U>,
                  "a format argument must be a text, an integer or a real number");
    return kIsText<U> ? tArgKind::Text : kIsInteger<U> ? tArgKind::Integer : tArgKind::Real;
}

// nullptr when the format's conversions match the kinds, one by one; otherwise what is wrong.
constexpr const char* CheckFormat(std::string_view format, const tArgKind* kinds, std::size_t count) {
    std::size_t used = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (++i < format.size() && format[i] == '%') continue;
        while (i < format.size() && (format[i] == '-' || format[i] == '0'))
            ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9')
            ++i;
        if (i < format.size() && format[i] == '.') {
            ++i;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9')
                ++i;
        }
        if (i == format.size()) return "the format ends inside a conversion";
        if (used == count) return "the format has more conversions than arguments";
        const tArgKind kind = kinds[used++];
        switch (format[i]) {
        case 's':
            if (kind != tArgKind::Text) return "%s needs a text";
            break;
        case 'd':
        case 'u':
        case 'x':
        case 'X':
            if (kind != tArgKind::Integer) return "%d, %u, %x and %X need an integer";
            break;
        case 'f':
            if (kind != tArgKind::Real) return "%f needs a real number";
            break;
        case 'n':
            if (kind == tArgKind::Text) return "%n needs a number";
            break;
        default:
            return "unknown conversion";
        }
    }
    return used == count ? nullptr : "the format has fewer conversions than arguments";
}

// Deliberately not constexpr: reaching it makes the format check fail to compile.
void FormatDoesNotMatchArguments(const char* fault);

struct tArg {
    tArgKind kind = tArgKind::Text;
    QString text;
    long long integer = 0;
    unsigned long long bits = 0; // the integer as an unsigned number of its own width
    bool isUnsigned = false;
    double real = 0;
};

QString Cp1252Text(std::string_view bytes);

template <typename T>
tArg MakeArg(const T& value) {
    tArg arg;
    arg.kind = KindOf<T>();
    if constexpr (std::is_convertible_v<const T&, QStringView>) {
        arg.text = QStringView(value).toString();
    } else if constexpr (std::is_same_v<T, QLatin1StringView>) {
        arg.text = QString(value);
    } else if constexpr (std::is_same_v<T, QByteArray>) {
        arg.text = Cp1252Text(std::string_view(value.constData(), static_cast<std::size_t>(value.size())));
    } else if constexpr (kIsText<T>) {
        arg.text = Cp1252Text(std::string_view(value));
    } else if constexpr (kIsInteger<T>) {
        arg.integer = static_cast<long long>(value);
        arg.bits = static_cast<std::make_unsigned_t<T>>(value);
        arg.isUnsigned = std::is_unsigned_v<T>;
    } else {
        arg.real = static_cast<double>(value);
    }
    return arg;
}

QString Apply(const char* format, const tArg* args, std::size_t count);

} // namespace safeformat

// Accepts only a format known at compile time that matches the argument types.
template <typename... Args>
class tFormat {
public:
    template <std::size_t N>
    consteval tFormat(const char (&format)[N]) : m_text(format) {
        constexpr std::array<safeformat::tArgKind, sizeof...(Args)> kinds{safeformat::KindOf<Args>()...};
        if (const char* fault =
                safeformat::CheckFormat(std::string_view(format, N - 1), kinds.data(), kinds.size()))
            safeformat::FormatDoesNotMatchArguments(fault);
    }
    const char* Text() const { return m_text; }

private:
    const char* m_text;
};

template <typename... Args>
QString FormatText(tFormat<std::type_identity_t<Args>...> format, const Args&... args) {
    const std::array<safeformat::tArg, sizeof...(Args)> list{safeformat::MakeArg(args)...};
    return safeformat::Apply(format.Text(), list.data(), list.size());
}

} // namespace kdr
