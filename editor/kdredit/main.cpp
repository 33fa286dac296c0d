#include "debuglog.h"
#include "mainform.h"
#include "shellfolders.h"
#include "singleinstance.h"
#include "widgetguihost.h"
#include "widgetprompt.h"
#include "windowshot.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// What a second start hands to the running editor: the history named on its command line, if any.
QString HandOverText(const QStringList& arguments) {
    if (arguments.isEmpty()) return {};
    const QString path = QFileInfo(arguments.first()).absoluteFilePath();
    return arguments.first().contains(QStringLiteral(".kdr"), Qt::CaseInsensitive) && QFileInfo(path).isFile()
               ? path
               : QString();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zentavo History (kdr) Editor"));
    // The desktop pairs the window with its launcher and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(KDR_APP_ID));
    const QStringList arguments = QApplication::arguments().mid(1);

    kdr::SingleInstance instance(QStringLiteral("Zentavo_Kdr_File_Editor_Mutex_Name"));
    switch (instance.Start(HandOverText(arguments))) {
    case kdr::SingleInstance::Outcome::soPrimary:
        break;
    case kdr::SingleInstance::Outcome::soDelivered:
        return 0;
    case kdr::SingleInstance::Outcome::soFailed:
        std::fputs("kdredit: another kdredit is running and does not answer.\n", stderr);
        return 1;
    }
    const QString executable = kdr::ExecutableFilePath();
    kdr::InitLogEx(QFileInfo(executable).completeBaseName().toLower(), true);
    kdr::tWidgetPrompt prompt;
    kdr::tWidgetGuiHost gui(QStringLiteral(":/kdredit/help/kdredit.html"));

    kdr::tEditorSetup setup;
    setup.base.programKey = kdr::tConfigData::ProgramKey();
    setup.base.kind = kdr::tProgramKind::pkEditor;
    setup.base.gui = &gui;
    setup.web.applicationTitle = QApplication::applicationName();
    kdr::tMainForm window(std::move(setup));
    QObject::connect(&instance, &kdr::SingleInstance::messageReceived, &window, &kdr::tMainForm::HandOver);
    window.Start(arguments);
    kdr::ShootWindowWhenAsked(window, QStringLiteral("kdredit"));
    return QApplication::exec();
}
