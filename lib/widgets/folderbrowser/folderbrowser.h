#pragma once

// The folder browser of Change Folder: its OK takes only a folder the rule accepts.

#include <QFileDialog>
#include <functional>
#include <optional>

class QPushButton;

namespace kdr {

struct tFolderBrowserSetup {
    QString caption;
    QString start;
    std::function<bool(const QString&)> acceptable;
    // Without the button that makes a new folder.
    bool noNewFolder = false;
};

class tFolderBrowser : public QFileDialog {
public:
    tFolderBrowser(QWidget* owner, tFolderBrowserSetup setup);

    // The chosen folder, its letter case kept; none when cancelled.
    static std::optional<QString> Execute(QWidget* owner, tFolderBrowserSetup setup);

    void accept() override;
    // The dialog's OK ("Choose"); none before the dialog has built its buttons.
    QPushButton* OkButton() const;

private:
    // The folder OK would take: the one selected, else the one shown.
    bool Acceptable() const;
    void UpdateOk();

    std::function<bool(const QString&)> m_acceptable;
};

} // namespace kdr
