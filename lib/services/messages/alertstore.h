#pragma once

// The folder of stored vendor messages (".rtf" files) and what the message viewer does with it: save a
// fetched message, list the stored ones by date, step through them and delete one to the trash. The
// viewer window itself lies behind tAlertViewer, so everything but the drawing is shared and tested here.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <string>
#include <vector>

namespace kdr {

// The page shown when the folder holds no message.
QString NoSavedMessagesText();

struct tStoredAlert {
    QString path;
    QString fileName; // lower case, with ".rtf"
    QString baseName; // the file name without ".rtf"
    QDateTime modified;
};

// A stored message as the viewer shows it: the text without a trailing "|Parameters|" part, and that
// part's third field (quote-aware) as the title.
struct tAlertPage {
    QByteArray text; // rich text, Windows-1252
    QString title;
};
tAlertPage SplitAlertPage(const QByteArray& stored);

// The current message as the viewer shows it; all empty when there is none.
struct tAlertView {
    tAlertPage page;
    // "Message <base name>, <date> <title>".
    QString caption;
    // "Delete this message file (<base name>.rtf will be recycled)."
    QString deleteHint;
};

class tStoredAlerts {
public:
    explicit tStoredAlerts(QString folder) : m_folder(std::move(folder)) {}

    const QString& Folder() const { return m_folder; }
    // Creates the folder and saves the text as the name in lower case with ".rtf" (just ".rtf" without a
    // name). False for a name that is no message name (IsMessageName) or a failed write.
    bool Save(const QString& name, const std::string& text);
    // Lists the ".rtf" files, oldest first. The named message becomes current (none when it is not
    // stored); without a name the newest.
    void Refresh(const QString& name = {});

    const std::vector<tStoredAlert>& Messages() const { return m_messages; }
    // -1 when none is current.
    int Current() const { return m_current; }
    bool HasCurrent() const { return m_current >= 0 && m_current < Count(); }
    bool CanGoBack() const { return m_current > 0; }
    bool CanGoForward() const { return m_current < Count() - 1; }
    void GoBack();
    void GoForward();
    bool CanDelete() const { return !m_messages.empty(); }
    // Sends the current file to the trash; the next one (or the new last one) becomes current. False when
    // none is current or the file could not be deleted.
    bool DeleteCurrent();
    // dateFormat in Qt's notation, for the caption.
    tAlertView View(const QString& dateFormat) const;
    // The newest stored message's file name; empty when there is none.
    QString NewestName() const;

private:
    int Count() const { return static_cast<int>(m_messages.size()); }

    QString m_folder;
    std::vector<tStoredAlert> m_messages;
    int m_current = -1;
};

// The message viewer window.
class tAlertViewer {
public:
    virtual ~tAlertViewer() = default;
    // Shows the stored messages modally, from the current one; the user may step through and delete them.
    virtual void Show(tStoredAlerts& alerts) = 0;
};

// Saves a fetched text under the name (".rtf" without a name), then shows the folder's messages from the
// named one (without a name the newest) when there is a viewer. Returns the newest stored message's file
// name afterwards; empty when none is left.
QString ViewMessages(const QString& folder, tAlertViewer* viewer, const QString& name,
                     const std::string& text);

} // namespace kdr
