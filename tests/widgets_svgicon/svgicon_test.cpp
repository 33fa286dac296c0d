#include "svgicon.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kdr {
namespace {

// A square picture with a gradient, a stroke and text, and one three times as wide as high.
constexpr char kSquare[] =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)svg"
    R"svg(<defs><radialGradient id="g" cx="0.4" cy="0.4" r="0.6"><stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#c02"/>)svg"
    R"svg(</radialGradient></defs><circle cx="12" cy="12" r="10" fill="url(#g)" stroke="#135" stroke-width="2"/>)svg"
    R"svg(<text x="12" y="16" text-anchor="middle" font-size="10" fill="#000">K</text></svg>)svg";
constexpr char kWide[] =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="20" viewBox="0 0 60 20">)svg"
    R"svg(<rect x="2" y="2" width="56" height="16" rx="4" fill="#2a6" stroke="#fff"/></svg>)svg";

class SvgIconTest : public ::testing::Test {
protected:
    QString Write(const char* name, const QByteArray& content) {
        const QString path = m_folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir m_folder;
};

struct tAsked {
    QSize size;
    qreal ratio;
    QIcon::Mode mode;
};

TEST_F(SvgIconTest, DrawsWhatQtsOwnSvgIconDraws) {
    const QString square = Write("square.svg", kSquare);
    const QString wide = Write("wide.svg", kWide);
    const tAsked asked[] = {
        {{16, 16}, 1, QIcon::Normal},   {{24, 24}, 1, QIcon::Normal},   {{48, 48}, 1, QIcon::Normal},
        {{24, 24}, 2, QIcon::Normal},   {{40, 20}, 1, QIcon::Normal},   {{30, 90}, 1, QIcon::Normal},
        {{24, 24}, 1, QIcon::Disabled}, {{24, 24}, 2, QIcon::Disabled}, {{24, 24}, 1, QIcon::Active},
        {{24, 24}, 1, QIcon::Selected},
    };
    for (const QString& file : {square, wide}) {
        const QIcon ours = SvgIcon(file);
        const QIcon qts(file);
        for (const tAsked& a : asked) {
            SCOPED_TRACE(QStringLiteral("%1 %2x%3 ratio %4 mode %5")
                             .arg(file.section(u'/', -1))
                             .arg(a.size.width())
                             .arg(a.size.height())
                             .arg(a.ratio)
                             .arg(a.mode)
                             .toStdString());
            EXPECT_EQ(ours.actualSize(a.size, a.mode), qts.actualSize(a.size, a.mode));
            // Twice: the second picture comes from what the first drawing kept.
            for (int round = 0; round < 2; ++round) {
                const QPixmap picture = ours.pixmap(a.size, a.ratio, a.mode);
                const QPixmap expected = qts.pixmap(a.size, a.ratio, a.mode);
                EXPECT_EQ(picture.devicePixelRatio(), expected.devicePixelRatio());
                EXPECT_EQ(picture.toImage().convertToFormat(QImage::Format_ARGB32),
                          expected.toImage().convertToFormat(QImage::Format_ARGB32));
            }
        }
    }
}

TEST_F(SvgIconTest, PaintsWhatQtsOwnSvgIconPaints) {
    const QString wide = Write("wide.svg", kWide);
    for (const qreal ratio : {1.0, 2.0}) {
        QImage ours(QSize(80, 50) * ratio, QImage::Format_ARGB32_Premultiplied);
        ours.setDevicePixelRatio(ratio);
        ours.fill(Qt::white);
        QImage qts = ours;
        {
            QPainter painter(&ours);
            SvgIcon(wide).paint(&painter, QRect(5, 5, 70, 40), Qt::AlignCenter, QIcon::Disabled);
        }
        {
            QPainter painter(&qts);
            QIcon(wide).paint(&painter, QRect(5, 5, 70, 40), Qt::AlignCenter, QIcon::Disabled);
        }
        EXPECT_EQ(ours, qts) << "ratio " << ratio;
    }
}

TEST_F(SvgIconTest, TheFileIsReadOnlyWhenTheIconIsFirstWanted) {
    const QString later = m_folder.filePath(QStringLiteral("later.svg"));
    const QIcon icon = SvgIcon(later);
    Write("later.svg", kSquare);
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(24).toImage(), QIcon(later).pixmap(24).toImage());
}

TEST_F(SvgIconTest, AMissingOrBrokenFileGivesANullIcon) {
    const QString broken = Write("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    for (const QString& file : {broken, m_folder.filePath(QStringLiteral("missing.svg"))}) {
        const QIcon icon = SvgIcon(file);
        EXPECT_TRUE(icon.isNull()) << file.toStdString();
        EXPECT_TRUE(icon.pixmap(24).isNull()) << file.toStdString();
        EXPECT_EQ(icon.actualSize(QSize(24, 24)), QSize()) << file.toStdString();
    }
}

} // namespace
} // namespace kdr
