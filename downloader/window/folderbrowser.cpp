#include "folderbrowser.h"

#include <QDialogButtonBox>
#include <QLineEdit>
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
    // A typed path is what OK would take, so the rule follows the name field as well.
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(name, &QLineEdit::textChanged, this, &tFolderBrowser::UpdateOk);
    UpdateOk();
}

bool tFolderBrowser::Acceptable() const {
    const QStringList chosen = selectedFiles();
    return chosen.size() == 1 && m_acceptable(chosen.front());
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

void tFolderBrowser::accept() {
    if (!Acceptable()) return;
    QFileDialog::accept();
}

std::optional<QString> tFolderBrowser::Execute(QWidget* owner, const QString& start,
                                               std::function<bool(const QString&)> acceptable) {
    tFolderBrowser browser(owner, start, std::move(acceptable));
    if (browser.exec() != QDialog::Accepted || browser.selectedFiles().isEmpty()) return std::nullopt;
    return browser.selectedFiles().front();
}

} // namespace kdr
