#include "folderbrowser.h"

#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace kdr {

tFolderBrowser::tFolderBrowser(QWidget* owner, tFolderBrowserSetup setup)
    : QFileDialog(owner, setup.caption, setup.start), m_acceptable(std::move(setup.acceptable)) {
    // Qt's own dialog on every desktop, so its OK button can follow the rule.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ShowDirsOnly);
    // Read-only is what takes away Qt's new-folder button.
    setOption(QFileDialog::ReadOnly, setup.noNewFolder);
    setFileMode(QFileDialog::Directory);
    connect(this, &QFileDialog::currentChanged, this, &tFolderBrowser::UpdateOk);
    connect(this, &QFileDialog::directoryEntered, this, &tFolderBrowser::UpdateOk);
    // The dialog sets its button again when a folder's listing arrives or a name is typed.
    if (auto* model = findChild<QFileSystemModel*>())
        connect(model, &QFileSystemModel::directoryLoaded, this, &tFolderBrowser::UpdateOk);
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(name, &QLineEdit::textChanged, this, &tFolderBrowser::UpdateOk);
    UpdateOk();
}

void tFolderBrowser::UpdateOk() {
    // After the dialog's own update of the button, which would undo this one.
    QTimer::singleShot(0, this, [this] {
        if (QPushButton* ok = OkButton()) ok->setEnabled(Acceptable());
    });
}

QPushButton* tFolderBrowser::OkButton() const {
    auto* box = findChild<QDialogButtonBox*>();
    return box != nullptr ? box->button(QDialogButtonBox::Open) : nullptr;
}

bool tFolderBrowser::Acceptable() const {
    const QStringList chosen = selectedFiles();
    return chosen.size() == 1 && m_acceptable(chosen.front());
}

void tFolderBrowser::accept() {
    if (Acceptable()) QFileDialog::accept();
}

std::optional<QString> tFolderBrowser::Execute(QWidget* owner, tFolderBrowserSetup setup) {
    tFolderBrowser browser(owner, std::move(setup));
    if (browser.exec() != QDialog::Accepted || browser.selectedFiles().isEmpty()) return std::nullopt;
    return browser.selectedFiles().front();
}

} // namespace kdr
