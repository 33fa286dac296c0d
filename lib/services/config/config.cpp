/*
 * Puts typed settings on top of the in-memory INI store: reads parse the stored text and fall back
 * to the caller's default, writes turn the value into text and hand it to Store. Changes gather in
 * memory and raise m_modified until Flush has written the file and lowers it again. Window bounds
 * are kept as one text of five numbers, which is fitted to the screen when it is read back.
 */
#include "config.h"

#include "paths.h"
#include "safeformat.h"

#include <QFileInfo>
#include <QLocale>
#include <array>
#include <cmath>

namespace kdr {

using namespace Qt::StringLiterals;

namespace {

// Runs before the base class opens the file, so the folder exists by the time Flush writes. The
// absolute path keeps the store on the same file if the working directory changes.
QString WithFolder(const QString& fileName) {
    QString folder = ParentFolder(fileName);
    if (!folder.isEmpty()) ForceFolder(folder);
    return QFileInfo(fileName).absoluteFilePath();
}

// 1.23456789 becomes 1.234568. Infinity and not-a-number fail the comparison and come back
// unchanged.
double RoundTo6(double value) {
    // Beyond this the double has no sixth decimal to round, and scaling could overflow.
    constexpr double kLimit = 1e15;
    return std::fabs(value) < kLimit ? std::round(value * 1e6) / 1e6 : value;
}

// The C locale writes a full stop whatever the user's settings. Fifteen significant digits are
// what a double holds reliably, so 0.1 is stored as 0.1.
QString FloatText(double value) {
    return QLocale::c().toString(RoundTo6(value), 'g', 15);
}

// Five integers, each an optional minus sign and digits, one separator character between them.
bool ParseBounds(const QString& text, std::array<int, 5>& numbers) {
    qsizetype at = 0;
    for (std::size_t n = 0; n < numbers.size(); ++n) {
        // Steps over the separator, whichever character it is. With "10,20" the third number would
        // start beyond the end of the text, where sliced must not be called.
        if (n > 0 && ++at > text.size()) return false;
        const qsizetype start = at;
        if (at < text.size() && text[at] == u'-') ++at;
        // isDigit is also true for digits of other scripts; the second test keeps to ASCII.
        while (at < text.size() && text[at].isDigit() && text[at].unicode() < 0x80)
            ++at;
        bool ok = false;
        numbers[n] = QStringView(text).sliced(start, at - start).toInt(&ok);
        // No digits, a lone minus or a number too large for int rejects the whole text.
        if (!ok) return false;
    }
    return true;
}

} // namespace

tConfig::tConfig(const QString& fileName) : tIniFile(WithFolder(fileName)) {}

bool tConfig::OpenSection(const QString& section) {
    m_curSection = section;
    return SectionExists(section);
}

bool tConfig::CheckSection() const {
    if (m_curSection.isEmpty()) throw EConfig("Current Section is not opened.");
    return true;
}

// The header goes along with the keys. The current section's name is kept, and a later write
// creates the section anew at the end.
void tConfig::ClearSection(const QString& section) {
    if (EraseSection(section)) m_modified = true;
}

bool tConfig::HasValue(const QString& key) const {
    return ValueExists(m_curSection, key);
}

bool tConfig::Flush() {
    // The virtual call reaches the override below, which drops empty sections first. After a
    // failure m_modified stays set, so the changes still count as unsaved.
    if (!UpdateFile()) return false;
    m_modified = false;
    return true;
}

// Numbers are tried first, so "2" is true and "0" false; then the two words. Other text, including
// the empty text of a missing key, gives the default.
bool tConfig::GetBool(const QString& section, const QString& key, bool defaultValue) const {
    const QString text = ReadString(section, key, QString()).trimmed();
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok) return number != 0;
    if (text.compare(u"true"_s, Qt::CaseInsensitive) == 0) return true;
    if (text.compare(u"false"_s, Qt::CaseInsensitive) == 0) return false;
    return defaultValue;
}

// A missing key reads as empty text, which is no number, and so reaches the default the same way
// as "12px" or a value beyond int.
int tConfig::GetInt(const QString& section, const QString& key, int defaultValue) const {
    bool ok = false;
    const int value = ReadString(section, key, QString()).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

int tConfig::GetInt(const QString& key, int defaultValue) const {
    return GetInt(m_curSection, key, defaultValue);
}

qint64 tConfig::GetInt64(const QString& section, const QString& key, qint64 defaultValue) const {
    bool ok = false;
    const qint64 value = ReadString(section, key, QString()).trimmed().toLongLong(&ok);
    return ok ? value : defaultValue;
}

// The default stands in only for a missing key; a key stored with an empty value gives the empty
// text.
QString tConfig::GetStr(const QString& section, const QString& key, const QString& defaultValue) const {
    return ReadString(section, key, defaultValue);
}

QString tConfig::GetStr(const QString& key, const QString& defaultValue) const {
    return ReadString(m_curSection, key, defaultValue);
}

double tConfig::GetFloat(const QString& section, const QString& key, double defaultValue) const {
    QString text = ReadString(section, key, FloatText(defaultValue)).trimmed();
    text.replace(u',', u'.');
    // The user's separator can be something other than a comma or full stop, hence a second
    // replacement before the C locale parses the text.
    const QString userPoint = QLocale().decimalPoint();
    if (userPoint != u"."_s) text.replace(userPoint, u"."_s);
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return RoundTo6(ok ? value : defaultValue);
}

// Writing back a value just read changes nothing, so it does not make the file be rewritten.
void tConfig::Store(const QString& section, const QString& key, bool isDefault, const QString& text) {
    // A deleted key makes later reads return the default their caller passes. The flag is only
    // raised here, because an unchanged write must not hide an earlier change.
    if (isDefault ? DeleteKey(section, key) : WriteString(section, key, text)) m_modified = true;
}

void tConfig::SetStr(const QString& section, const QString& key, const QString& value,
                     const QString& defaultValue) {
    // The section stays current afterwards, even when the value equals the default and nothing is
    // stored.
    m_curSection = section;
    SetStr(key, value, defaultValue);
}

void tConfig::SetStr(const QString& key, const QString& value, const QString& defaultValue) {
    CheckSection();
    Store(m_curSection, key, value == defaultValue, value);
}

void tConfig::SetInt(const QString& section, const QString& key, int value, int defaultValue) {
    m_curSection = section;
    SetInt(key, value, defaultValue);
}

void tConfig::SetInt(const QString& key, int value, int defaultValue) {
    CheckSection();
    Store(m_curSection, key, value == defaultValue, QString::number(value));
}

void tConfig::SetBool(const QString& section, const QString& key, bool value, bool defaultValue) {
    m_curSection = section;
    SetBool(key, value, defaultValue);
}

void tConfig::SetBool(const QString& key, bool value, bool defaultValue) {
    CheckSection();
    Store(m_curSection, key, value == defaultValue, value ? u"1"_s : u"0"_s);
}

void tConfig::SetInt64(const QString& section, const QString& key, qint64 value, qint64 defaultValue) {
    m_curSection = section;
    CheckSection();
    Store(m_curSection, key, value == defaultValue, QString::number(value));
}

void tConfig::SetFloat(const QString& section, const QString& key, double value, double defaultValue) {
    // The exact value is compared, before FloatText rounds it.
    Store(section, key, value == defaultValue, FloatText(value));
}

bool tConfig::LoadFormBounds(const QString& section, const QString& key, tFormBounds& form,
                             const tScreenMetrics& screen) {
    // Unlike the Get reads, loading bounds leaves the named section current.
    m_curSection = section;
    return LoadFormBounds(key, form, screen);
}

bool tConfig::LoadFormBounds(const QString& key, tFormBounds& form, const tScreenMetrics& screen) {
    std::array<int, 5> stored{};
    if (!ParseBounds(GetStr(key, QString()), stored)) return false;
    const auto [left, top, width, height, maximised] = stored;
    if (maximised == 1) {
        // The stored bounds are not used; a margin of one inch is left on each side. A 1920 by
        // 1080 screen at 96 pixels per inch gives 96, 96, 1728, 888.
        const int inch = screen.pixelsPerInch;
        form = {inch, inch, screen.width - 2 * inch, screen.height - 2 * inch, true};
        return true;
    }
    // A negative position becomes 0 and is then centred like a stored 0. Centring needs the
    // window's current size, so width and height must be replaced only after it: an 800 wide
    // window on a 1920 wide screen goes to 560.
    form.left = std::max(0, left);
    form.top = std::max(0, top);
    // Off the screen or in its corner: centred, on the window's current size.
    if (form.left > screen.width || form.left == 0) form.left = (screen.width - form.width) / 2;
    if (form.top > screen.height || form.top == 0) form.top = (screen.height - form.height) / 2;
    form.width = std::min(screen.width - form.left, width);
    constexpr int kMinimumHeight = 480;
    // The screen edge wins over the minimum: with top 700 on a 1080 high screen, a stored 300 is
    // raised to 480 and then cut to 380.
    form.height = std::min(screen.height - form.top, std::max(height, kMinimumHeight));
    return true;
}

void tConfig::SaveFormBounds(const QString& section, const QString& key, const tFormBounds& form) {
    m_curSection = section;
    SaveFormBounds(key, form);
}

void tConfig::SaveFormBounds(const QString& key, const tFormBounds& form) {
    CheckSection();
    QString text;
    if (form.maximised) {
        text = GetStr(key, QString());
        // The flag is the last character, so "100,80,900,600,0" becomes "100,80,900,600,1".
        if (text.size() > 1) text.back() = u'1';
    } else {
        text = FormatText("%d,%d,%d,%d,%d", form.left, form.top, form.width, form.height, 0);
    }
    if (WriteString(m_curSection, key, text)) m_modified = true;
}

tWriteResult tConfig::UpdateFile() {
    const QStringList sections = Sections();
    // Walks a copy of the names, so erasing does not disturb the loop. A section holding only a
    // line without "=" is not empty and stays.
    for (auto section = sections.crbegin(); section != sections.crend(); ++section) {
        if (SectionLines(*section).isEmpty()) EraseSection(*section);
    }
    return tIniFile::UpdateFile();
}

} // namespace kdr
