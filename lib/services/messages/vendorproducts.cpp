#include "vendorproducts.h"

#include "debuglog.h"
#include "fileio.h"
#include "inifile.h"
#include "qevutils.h"
#include "shellfolders.h"
#include "textcodec.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <set>
#include <utility>

namespace kdr {

using namespace Qt::StringLiterals;

namespace {

const QString kSectionPrefix = u"product "_s;

bool IsProductKey(const std::string& key) {
    if (key.empty() || key.find("any") != std::string::npos || key.find("none") != std::string::npos)
        return false;
    for (const char ch : key)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))) return false;
    return true;
}

// -1 unless the text is a bit number of the table.
int ProductBit(const QString& text) {
    bool ok = false;
    const int bit = text.trimmed().toInt(&ok);
    return ok && bit >= 0 && bit < kProductCount ? bit : -1;
}

QString FileNameOf(const QString& path) {
    const qsizetype at = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(at + 1).toLower();
}

// The folder with its placeholder replaced; empty when its place is unknown here.
QString ExpandFolder(QString folder, const tInventoryPlaces& places) {
    const std::pair<QString, const QString*> names[] = {{u"<programfiles>"_s, &places.programFiles},
                                                        {u"<documents>"_s, &places.documents},
                                                        {u"<program>"_s, &places.program},
                                                        {u"<mx>"_s, &places.mx}};
    for (const auto& [name, place] : names) {
        if (!folder.contains(name, Qt::CaseInsensitive)) continue;
        if (place->isEmpty()) return {};
        folder.replace(name, *place, Qt::CaseInsensitive);
    }
    return folder.contains(u'<') ? QString() : folder;
}

} // namespace

QString ProductsFilePath() {
    const QString path = qEnvironmentVariable("KDR_PRODUCTS_FILE");
    if (!path.isEmpty()) return path;
    return ShippedDataFile(ExecutableFilePath(), u"products.ini"_s);
}

tProductTable LoadProductTable(const QString& path) {
    tProductTable table;
    if (!QFileInfo::exists(path)) {
        LogFmt("Products: no product table at %s", path);
        return table;
    }
    const tIniFile ini(path);
    const QString inventory = u"inventory"_s;
    for (const QString& folder : ini.ReadString(inventory, u"Folders"_s, {}).split(u';', Qt::SkipEmptyParts))
        if (!folder.trimmed().isEmpty()) table.folders << folder.trimmed();
    table.desktopShortcuts = ini.ReadString(inventory, u"DesktopShortcuts"_s, {}).trimmed() == u"1"_s;

    std::uint32_t bits = 0;
    std::set<std::string> keys;
    for (const QString& section : ini.Sections()) {
        if (!section.startsWith(kSectionPrefix, Qt::CaseInsensitive)) continue;
        tProduct product;
        product.bit = ProductBit(section.mid(kSectionPrefix.size()));
        product.key = ToCp1252(ini.ReadString(section, u"Key"_s, {}).trimmed()).toStdString();
        product.name = ini.ReadString(section, u"Name"_s, {}).trimmed();
        product.files = ini.ReadString(section, u"Files"_s, {}).toLower().split(u' ', Qt::SkipEmptyParts);
        if (product.bit < 0 || !IsProductKey(product.key) || product.files.isEmpty() ||
            (bits >> product.bit & 1u) != 0 || keys.count(product.key) != 0) {
            LogFmt("Products: [%s] left out", section);
            continue;
        }
        bits |= 1u << product.bit;
        keys.insert(product.key);
        table.products.push_back(std::move(product));
    }
    LogFmt("Products: %d products from %s", table.products.size(), path);
    return table;
}

std::uint32_t ProductMask(const tProductTable& table, const std::string& list) {
    if (list.find("any") != std::string::npos) return kAllProducts;
    if (list.find("none") != std::string::npos) return 0;
    std::uint32_t mask = 0;
    std::string rest = list;
    while (!rest.empty()) {
        const std::string key = SplitFirst(rest, " \t");
        for (const tProduct& product : table.products)
            if (product.key == key) mask |= 1u << product.bit;
    }
    return mask;
}

tInventoryPlaces tInventoryPlaces::ForProgram(const QString& executablePath, const QString& mxFolder) {
    tInventoryPlaces places;
    places.programFiles = SpecialFolder(ShellFolder::sfProgramFiles);
    places.documents = SpecialFolder(ShellFolder::sfCommonDocuments);
    places.program = QFileInfo(executablePath).absolutePath();
    places.mx = mxFolder;
    places.desktop = SpecialFolder(ShellFolder::sfDesktop);
    return places;
}

std::uint32_t ProductInventory(const tProductTable& table, const tInventoryPlaces& places) {
    std::set<QString> found;
    for (const QString& pattern : table.folders) {
        const QString folder = ExpandFolder(pattern, places);
        if (folder.isEmpty()) continue;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
            found.insert(name.toLower());
    }
    if (table.desktopShortcuts && !places.desktop.isEmpty()) {
        const QStringList shortcuts{u"*.desktop"_s, u"*.pif"_s, u"*.lnk"_s};
        const QDir desktop(places.desktop);
        for (const QString& name : desktop.entryList(shortcuts, QDir::Files | QDir::Hidden))
            found.insert(FileNameOf(ShortcutTarget(desktop.filePath(name))));
    }
    std::uint32_t inventory = 0;
    for (const tProduct& product : table.products)
        for (const QString& file : product.files)
            if (found.count(file) != 0) inventory |= 1u << product.bit;
    return inventory;
}

} // namespace kdr
