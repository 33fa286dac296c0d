#include "configpath.h"
#include "consoleprompt.h"
#include "debuglog.h"
#include "headless.h"
#include "paths.h"
#include "shellfolders.h"
#include "singleinstance.h"
#include "textprogress.h"

#include <QCoreApplication>
#include <QFileInfo>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    kdr::tHeadlessCommand command;
    QString error;
    if (!kdr::ParseHeadless(arguments, command, error)) {
        std::fprintf(stderr, "kdrhttp: %s (kdrhttp --help)\n", error.toUtf8().constData());
        return 1;
    }
    if (command.kind == kdr::tHeadlessCommand::hkHelp) {
        kdr::PrintUsage(stdout);
        return 0;
    }
    if (command.kind == kdr::tHeadlessCommand::hkWindow) {
        std::fputs("kdrhttp: this build has no window yet; give a command.\n", stderr);
        kdr::PrintUsage(stderr);
        return 1;
    }

    const QString executable = kdr::ExecutableFilePath();
    kdr::SingleInstance instance(kdr::MutexNameFromPath(executable));
    if (instance.Start({}) != kdr::SingleInstance::Outcome::soPrimary) {
        std::fputs("kdrhttp: another kdrhttp is running.\n", stderr);
        return 1;
    }
    const QString programKey = QFileInfo(executable).completeBaseName().toLower();
    kdr::InitLogEx(kdr::ConfigFilePath(programKey, executable), true);

    kdr::tConsolePrompt prompt(stdout, command.answerYes);
    kdr::SetCurrentPrompt(&prompt);
    kdr::tTextProgress transfers(stderr);
    kdr::tBaseDataSetup setup;
    setup.programKey = programKey;
    setup.kind = kdr::tProgramKind::pkDownloader;
    kdr::tWebSetup web;
    web.versions.progress = &transfers;
    web.siteOverride = command.site;
    web.applicationTitle = QStringLiteral("Drawfetch");
    int code = 1;
    {
        kdr::tConfigData config(setup, std::move(web));
        code = kdr::RunHeadless(command, config, stdout, stderr);
        config.SaveMru();
    }
    kdr::SetCurrentPrompt(nullptr);
    return code;
}
