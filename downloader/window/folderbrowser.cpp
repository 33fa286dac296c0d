#include "folderbrowser.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

namespace kdr {

tFolderBrowser::tFolderBrowser(QWidget* owner, const QString& start,
                               std::function<bool(const QString&)> acceptable)
    : QFileDialog(owner, QStringLiteral("Change destination folder of updates"), start),
      m_acceptable(std::move(acceptable)) {
    // Qt's own dialog on every desktop, so its OK button can follow the rule.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ShowDirsOnly);
    setFileMode(QFileDialog::Directory);
    connect(this, &QFileDialog::currentChanged, this, &tFolderBrowser::UpdateOk);
    connect(this, &QFileDialog::directoryEntered, this, &tFolderBrowser::UpdateOk);
    UpdateOk(start);
}

void tFolderBrowser::UpdateOk(const QString& folder) {
    // After the dialog's own update of the button, which would undo this one.
    QTimer::singleShot(0, this, [this, folder] {
        if (auto* box = findChild<QDialogButtonBox*>())
            if (QPushButton* ok = box->button(QDialogButtonBox::Open)) ok->setEnabled(m_acceptable(folder));
    });
}

void tFolderBrowser::accept() {
    const QStringList chosen = selectedFiles();
    if (chosen.size() != 1 || !m_acceptable(chosen.front())) return;
    QFileDialog::accept();
}

std::optional<QString> tFolderBrowser::Execute(QWidget* owner, const QString& start,
                                               std::function<bool(const QString&)> acceptable) {
    tFolderBrowser browser(owner, start, std::move(acceptable));
    if (browser.exec() != QDialog::Accepted || browser.selectedFiles().isEmpty()) return std::nullopt;
    return browser.selectedFiles().front();
}

} // namespace kdr
