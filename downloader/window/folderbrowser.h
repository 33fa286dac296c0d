#pragma once

// The folder browser of Change Folder: its OK takes only a folder the rule accepts.

#include <QFileDialog>
#include <functional>
#include <optional>

class QPushButton;

namespace kdr {

class tFolderBrowser : public QFileDialog {
public:
    tFolderBrowser(QWidget* owner, const QString& start, std::function<bool(const QString&)> acceptable);

    // The chosen folder, its letter case kept; none when cancelled.
    static std::optional<QString> Execute(QWidget* owner, const QString& start,
                                          std::function<bool(const QString&)> acceptable);

    void accept() override;
    // The dialog's OK ("Choose"); none before the dialog has built its buttons.
    QPushButton* OkButton() const;

private:
    // Whether OK would take a folder the rule accepts.
    bool Acceptable() const;
    void UpdateOk();

    std::function<bool(const QString&)> m_acceptable;
};

} // namespace kdr
