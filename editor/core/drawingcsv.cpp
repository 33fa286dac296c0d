#include "drawingcsv.h"

#include "qevutils.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kdr {

namespace {

int StructureOn(const tKdr& history, PackedDate date) {
    int entry = 0;
    for (int e = 1; e < history.EntryCount(); ++e)
        if (history.EntryDate(e) <= date) entry = e;
    return entry;
}

bool ParseNumber(const QString& text, int& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok && text.size() <= 3 && !text.startsWith(u'-') && !text.startsWith(u'+');
}

// Empty on success.
QString ReadLine(const tKdr& history, const QStringList& fields, tDrawRecord& record) {
    DayNumber day = 0;
    if (!ParseDateText(fields[0].toStdString(), day))
        return u"\"%1\" is no date (yyyy-mm-dd or m/d/yyyy)"_s.arg(fields[0]);
    const CivilDate civil = FromDayNumber(day);
    if (civil.year < 1950 || civil.year > 2077)
        return u"the date %1 lies outside 1950..2077"_s.arg(fields[0]);
    record.date = PackDayNumber(day);
    const int n = history.DrawSize();
    const int b = history.BonusCount();
    const bool ballsets = history.BallsetType() != 0;
    const auto given = static_cast<int>(fields.size()) - 1;
    const bool withBonus = b > 0 && (given == n + b || (ballsets && given == n + b + 1));
    const bool withBallset = ballsets && (given == n + b + 1 || given == n + 1);
    if (given != n && !withBonus && !withBallset)
        return u"%1 values after the date; expected %2"_s.arg(given).arg(
            b > 0 ? u"%1 or %2"_s.arg(n).arg(n + b) : QString::number(n));

    const int entry = StructureOn(history, record.date);
    const int lowest = 1 - history.LowestNumber();
    const int highest = history.EntryHighest(entry);
    for (int i = 0; i < n; ++i) {
        const QString& text = fields[1 + i];
        int v = 0;
        if (!ParseNumber(text, v) || v < lowest || v > highest)
            return u"the number \"%1\" lies outside %2..%3"_s.arg(text).arg(lowest).arg(highest);
        if (std::find(record.numbers.begin(), record.numbers.begin() + i, v) != record.numbers.begin() + i)
            return u"the number %1 is drawn twice"_s.arg(v);
        record.numbers[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
    }
    if (history.AutosortDrawings()) std::sort(record.numbers.begin(), record.numbers.begin() + n);
    if (withBonus) {
        const bool fromZero = history.BonusFromZero(entry);
        const int low = fromZero ? 0 : lowest;
        const int top = history.BonusHighest(entry) != 0 ? history.BonusHighest(entry) : highest;
        for (int j = 0; j < b; ++j) {
            const QString& text = fields[1 + n + j];
            int v = 0;
            if (!ParseNumber(text, v) || v < low || v > top)
                return u"the bonus number \"%1\" lies outside %2..%3"_s.arg(text).arg(low).arg(top);
            record.numbers[static_cast<std::size_t>(n + j)] =
                static_cast<std::uint8_t>(v + (fromZero ? 1 : 0));
        }
    }
    if (withBallset) {
        const QString& text = fields.back();
        int code = 0;
        if (history.BallsetType() == 1 && !(ParseNumber(text, code) && code <= 255))
            return u"the ballset \"%1\" is no number of 0..255"_s.arg(text);
        if (history.BallsetType() == 2) {
            if (text.size() != 1 || !text[0].isLetter() || text[0].toUpper() > u'Z')
                return u"the ballset \"%1\" is no letter A..Z"_s.arg(text);
            code = text[0].toUpper().unicode() - u'A' + 1;
        }
        record.ballset = static_cast<std::uint8_t>(code);
    }
    return {};
}

} // namespace

tPastedDrawings ParseDrawings(const tKdr& history, const QString& text) {
    tPastedDrawings result;
    const QStringList lines = text.split(QRegularExpression(u"\\r\\n|\\n|\\r"_s));
    for (int number = 1; number <= lines.size(); ++number) {
        const QString line = lines[number - 1].trimmed();
        if (line.isEmpty()) continue;
        QStringList fields = line.split(line.contains(u'\t') ? u'\t' : u',');
        for (QString& field : fields)
            field = field.trimmed();
        tDrawRecord record;
        const QString reason = ReadLine(history, fields, record);
        if (!reason.isEmpty()) {
            result.records.clear();
            result.badLine = number;
            result.reason = reason;
            return result;
        }
        result.records.push_back(record);
    }
    return result;
}

bool AppendDrawings(tKdr& history, const std::vector<tDrawRecord>& records) {
    if (history.RecordWidth() == 0) return false;
    for (const tDrawRecord& record : records) {
        history.AppendDrawing();
        history.SetDrawing(history.DrawCount(), record);
        // Through the date setter, so the header's first and last dates follow.
        history.SetDrawDate(history.DrawCount(), UnpackDayNumber(record.date));
    }
    return true;
}

QString DrawingsText(const tKdr& history, const std::vector<int>& drawings) {
    QString text;
    for (const int drawing : drawings) {
        if (drawing < 1 || drawing > history.DrawCount()) continue;
        QStringList fields{QString::fromStdString(IsoDate(history.DrawDate(drawing)))};
        for (int slot = 1; slot <= history.DrawSize(); ++slot)
            fields << QString::number(history.Number(drawing, slot));
        for (int j = 1; j <= history.BonusCount(); ++j)
            fields << QString::number(history.BonusNumber(drawing, j));
        if (history.BallsetType() != 0) fields << QString::fromStdString(history.BallsetText(drawing));
        text += fields.join(u',') + u'\n';
    }
    return text;
}

} // namespace kdr
