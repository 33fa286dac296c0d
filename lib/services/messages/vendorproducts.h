#pragma once

// The vendor's product table and the inventory of the products installed on this computer, by which
// vendor messages choose their readers. Both are vendor data, read from a file of the installation
// (data/products.ini in the project) rather than built in.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

namespace kdr {

constexpr int kProductCount = 21;
// What "any" in a product list stands for.
constexpr std::uint32_t kAllProducts = (1u << kProductCount) - 1;

struct tProduct {
    int bit = 0;
    std::string key; // lower case, as message rules name it
    QString name;
    QStringList files; // lower case
};

struct tProductTable {
    std::vector<tProduct> products;
    // Folders searched for the products' files, with placeholders (see tInventoryPlaces).
    QStringList folders;
    bool desktopShortcuts = false;
};

// KDR_PRODUCTS_FILE when set, else "products.ini" shipped with the running program (ShippedDataFile).
QString ProductsFilePath();
// A missing file gives an empty table. Rows that lack a key or files, name a bit outside 0..20, or repeat
// a bit or a key are left out and logged, as are keys that hold "any" or "none".
tProductTable LoadProductTable(const QString& path);

// The mask of a blank-separated list of keys: every product when the text holds "any" anywhere, else no
// product when it holds "none" anywhere; unknown keys count for nothing.
std::uint32_t ProductMask(const tProductTable& table, const std::string& list);

// What the placeholders of the table's folders stand for; an empty place drops the folders that use it.
struct tInventoryPlaces {
    QString programFiles; // <programfiles>
    QString documents;    // <documents>
    QString program;      // <program>: the running program's folder
    QString mx;           // <mx>: the vendor data folder of a portable installation
    QString desktop;      // whose shortcuts are read when the table asks for it
    // This computer's special folders, for the program at executablePath.
    static tInventoryPlaces ForProgram(const QString& executablePath, const QString& mxFolder);
};

// Bit i set when product i has a file in one of the folders (names compared without regard to case) or
// a desktop shortcut starts one.
std::uint32_t ProductInventory(const tProductTable& table, const tInventoryPlaces& places);

} // namespace kdr
