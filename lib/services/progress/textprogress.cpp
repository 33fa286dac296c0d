#include "textprogress.h"

#include "safeformat.h"

namespace kdr {

void tTextProgress::ShowBar(qint64 position, qint64 total) {
    const int percent = total > 0 ? static_cast<int>(position * 100 / total) : 0;
    if (percent == m_percent) return;
    m_percent = percent;
    const QString line =
        FormatText("\r%s %d%% (%s)", m_name, percent, AmountText(position, total, UnitText()));
    std::fputs(line.toLocal8Bit().constData(), m_out);
    std::fflush(m_out);
}

void tTextProgress::Close() {
    if (m_percent >= 0) std::fputc('\n', m_out);
    m_percent = -1;
}

} // namespace kdr
