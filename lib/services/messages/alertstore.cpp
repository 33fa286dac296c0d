#include "alertstore.h"

#include "alertentry.h"
#include "debuglog.h"
#include "fileio.h"
#include "paths.h"
#include "qevutils.h"
#include "safeformat.h"
#include "shelldelete.h"
#include "textcodec.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace kdr {

using namespace Qt::StringLiterals;

namespace {

const QString kExtension = u".rtf"_s;
constexpr char kParametersMark[] = "|Parameters|";

} // namespace

QString NoSavedMessagesText() {
    return u"No Saved Messages Found."_s;
}

tAlertPage SplitAlertPage(const QByteArray& stored) {
    tAlertPage page;
    const qsizetype mark = stored.indexOf(kParametersMark);
    if (mark < 0) {
        page.text = stored;
        return page;
    }
    page.text = stored.left(mark);
    const QByteArray parameters = stored.mid(mark + qsizetype(sizeof(kParametersMark) - 1));
    page.title = FromCp1252(QByteArray::fromStdString(CsvField(parameters.toStdString(), ',', 3)));
    return page;
}

bool tStoredAlerts::Save(const QString& name, const std::string& text) {
    if (!name.isEmpty() && !IsMessageName(name.toStdString())) {
        LogFmt("StoredAlerts.Save: <%s> is no message name", name);
        return false;
    }
    QString folder = m_folder;
    if (!ForceFolder(folder)) return false;
    const QString path = IncludeTrailingBackslash(folder) + name.toLower() + kExtension;
    return SaveString(path, QByteArray::fromStdString(text));
}

void tStoredAlerts::Refresh(const QString& name) {
    m_messages.clear();
    const QFileInfoList files =
        QDir(m_folder).entryInfoList({u"*"_s + kExtension}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString fileName = file.fileName().toLower();
        m_messages.push_back(
            {file.filePath(), fileName, fileName.chopped(kExtension.size()), file.lastModified()});
    }
    // By the full time rather than the day, so that of two messages of one day the later is the newer.
    std::stable_sort(m_messages.begin(), m_messages.end(),
                     [](const tStoredAlert& a, const tStoredAlert& b) { return a.modified < b.modified; });
    m_current = Count() - 1;
    if (name.isEmpty()) return;
    const QString wanted = name.toLower() + kExtension;
    const auto found = std::find_if(m_messages.begin(), m_messages.end(),
                                    [&](const tStoredAlert& alert) { return alert.fileName == wanted; });
    m_current = found == m_messages.end() ? -1 : static_cast<int>(found - m_messages.begin());
}

void tStoredAlerts::GoBack() {
    if (CanGoBack()) --m_current;
}

void tStoredAlerts::GoForward() {
    if (CanGoForward()) ++m_current;
}

bool tStoredAlerts::DeleteCurrent() {
    if (!HasCurrent()) return false;
    const QString path = m_messages[static_cast<std::size_t>(m_current)].path;
    if (!ShellDelete(path, true)) {
        LogFmt("StoredAlerts.Delete: %s could not be deleted", path);
        return false;
    }
    m_messages.erase(m_messages.begin() + m_current);
    if (m_current >= Count()) m_current = Count() - 1;
    return true;
}

tAlertView tStoredAlerts::View(const QString& dateFormat) const {
    tAlertView view;
    if (!HasCurrent()) return view;
    const tStoredAlert& alert = m_messages[static_cast<std::size_t>(m_current)];
    view.page = SplitAlertPage(LoadStringFromFile(alert.path));
    view.caption = FormatText("Message %s, %s %s", alert.baseName, alert.modified.date().toString(dateFormat),
                              view.page.title);
    view.deleteHint = FormatText("Delete this message file (%s.rtf will be recycled).", alert.baseName);
    return view;
}

QString tStoredAlerts::NewestName() const {
    return m_messages.empty() ? QString() : m_messages.back().fileName;
}

QString ViewMessages(const QString& folder, tAlertViewer* viewer, const QString& name,
                     const std::string& text) {
    tStoredAlerts alerts(folder);
    QString created = folder;
    ForceFolder(created);
    if (!text.empty()) alerts.Save(name, text);
    alerts.Refresh(name);
    if (viewer != nullptr) viewer->Show(alerts);
    return alerts.NewestName();
}

} // namespace kdr
