#include "alertsite.h"
#include "vendorproducts.h"

#include <set>

namespace kdr::test {
namespace {

using namespace Qt::StringLiterals;

TEST(ProductTable, ProjectFileHoldsTwentyOneUsableProducts) {
    const tProductTable table = LoadProductTable(QStringLiteral(KDR_PRODUCTS_DATA));
    ASSERT_EQ(table.products.size(), std::size_t(kProductCount));
    std::uint32_t bits = 0;
    std::set<std::string> keys;
    for (const tProduct& product : table.products) {
        bits |= 1u << product.bit;
        keys.insert(product.key);
        EXPECT_FALSE(product.name.isEmpty()) << product.key;
        EXPECT_FALSE(product.files.isEmpty()) << product.key;
        // A key naming a single product must not read as "any" or "none".
        EXPECT_EQ(ProductMask(table, product.key), 1u << product.bit) << product.key;
    }
    EXPECT_EQ(bits, kAllProducts);
    EXPECT_EQ(keys.size(), std::size_t(kProductCount));
    EXPECT_FALSE(table.folders.isEmpty());
    EXPECT_TRUE(table.desktopShortcuts);
}

class ProductFileTest : public PlatformTest {
protected:
    tProductTable Load(const QByteArray& text) {
        const QString path = Path(u"products.ini"_s);
        EXPECT_TRUE(WriteFile(path, text));
        return LoadProductTable(path);
    }
};

TEST_F(ProductFileTest, LeavesOutRowsTheRulesCouldNotUse) {
    const tProductTable table = Load("[product 0]\nKey=alpha\nName=Alpha\nFiles=Alpha.EXE alpha\n"
                                     "[product 1]\nKey=alpha\nName=Same key\nFiles=b.exe\n"
                                     "[product 0]\nKey=beta\nName=Same bit\nFiles=b.exe\n"
                                     "[product 21]\nKey=gamma\nName=Outside the mask\nFiles=g.exe\n"
                                     "[product x]\nKey=delta\nName=No number\nFiles=d.exe\n"
                                     "[product 2]\nKey=company\nName=Reads as any\nFiles=c.exe\n"
                                     "[product 3]\nKey=nonesuch\nName=Reads as none\nFiles=n.exe\n"
                                     "[product 4]\nKey=Upper Case\nName=Not a key\nFiles=u.exe\n"
                                     "[product 5]\nKey=nofiles\nName=Nothing to find\n"
                                     "[product 20]\nKey=last\nName=Last\nFiles=last.exe\n");
    ASSERT_EQ(table.products.size(), 2u);
    EXPECT_EQ(table.products[0].key, "alpha");
    EXPECT_EQ(table.products[0].files, (QStringList{u"alpha.exe"_s, u"alpha"_s}));
    EXPECT_EQ(table.products[1].bit, 20);
}

TEST_F(ProductFileTest, BuiltInTableStandsInForAMissingOrEmptyFile) {
    const tProductTable builtIn = LoadProductTable(BuiltInProductsPath());
    ASSERT_EQ(builtIn.products.size(), std::size_t(kProductCount));
    for (const tProductTable& table : {LoadProductTable(Path(u"missing.ini"_s)), Load("[inventory]\n")}) {
        ASSERT_EQ(table.products.size(), std::size_t(kProductCount));
        EXPECT_EQ(ProductMask(table, "kdredit"), 1u << 0);
    }
    // The project's file and the built-in table are the same.
    const tProductTable project = LoadProductTable(QStringLiteral(KDR_PRODUCTS_DATA));
    for (std::size_t i = 0; i < project.products.size(); ++i)
        EXPECT_EQ(project.products[i].key, builtIn.products[i].key);
}

TEST_F(ProductFileTest, PathFollowsTheEnvironmentThenTheProgramsFolder) {
    m_env.Set("KDR_PRODUCTS_FILE", Path(u"elsewhere.ini"_s));
    EXPECT_EQ(ProductsFilePath(), Path(u"elsewhere.ini"_s));
    m_env.Unset("KDR_PRODUCTS_FILE");
    // No products.ini lies beside the test program.
    EXPECT_EQ(ProductsFilePath(), BuiltInProductsPath());
}

TEST(ProductMask, ReadsListsAsTheRulesDo) {
    const tProductTable table = LoadProductTable(QStringLiteral(KDR_PRODUCTS_DATA));
    const struct {
        const char* list;
        std::uint32_t mask;
    } cases[] = {
        {"", 0},
        {"kdredit", 1u << 0},
        {"kdrhttp  lotpro\tkenopro", (1u << 1) | (1u << 2) | (1u << 4)},
        {"unknown kdrhttp", 1u << 1},
        {"any", kAllProducts},
        {"kdredit many", kAllProducts}, // "any" anywhere
        {"none", 0},
        {"kdredit none", 0},
        {"none any", kAllProducts}, // "any" wins
        {"kdredit,kdrhttp", 0},     // keys are separated by blanks only
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProductMask(table, c.list), c.mask) << c.list;
}

class InventoryTest : public AlertSiteTest {
protected:
    std::uint32_t Inventory(const QString& mx = {}) {
        return ProductInventory(LoadProductTable(ProductsFile()),
                                tInventoryPlaces::ForProgram(Path(u"portable/run/kdrhttp"_s), mx));
    }
};

TEST_F(InventoryTest, FindsProductFilesInTheTablesFolders) {
    EXPECT_EQ(Inventory(), 0u);
    Install(u"LotPro.EXE"_s);                                           // letter case does not matter
    ASSERT_TRUE(WriteFile(Path(u"portable/run/kdrhttp"_s), "program")); // the running program's folder
    ASSERT_TRUE(WriteFile(Path(u"docs/zentavo/wheelbook.dat"_s), "data"));
    EXPECT_EQ(Inventory(), (1u << 1) | (1u << 2) | (1u << 7));
}

TEST_F(InventoryTest, PortableFolderCountsOnlyForAPortableInstallation) {
    ASSERT_TRUE(WriteFile(Path(u"stick/mx/kenopro.exe"_s), "program"));
    EXPECT_EQ(Inventory(), 0u);
    EXPECT_EQ(Inventory(Path(u"stick/mx"_s)), 1u << 4);
}

TEST_F(InventoryTest, FindsProductsStartedByDesktopShortcuts) {
    ASSERT_TRUE(
        WriteFile(Path(u"desktop/charts.desktop"_s),
                  "[Desktop Entry]\nType=Application\nName=Charts\nExec=\"/opt/vendor/Charts.exe\" %f\n"));
    ASSERT_TRUE(WriteFile(Path(u"desktop/notes.txt"_s), "/opt/vendor/statpad.exe"));
    EXPECT_EQ(Inventory(), 1u << 19);
}

} // namespace
} // namespace kdr::test
