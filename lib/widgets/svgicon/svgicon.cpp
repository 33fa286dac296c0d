#include "svgicon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <memory>
#include <optional>

namespace kdr {

namespace {

// What copies of one icon share: the file, read at most once, and the pictures drawn from it.
class tSvgPictures {
public:
    explicit tSvgPictures(QString file) : m_file(std::move(file)) {}

    bool IsValid() { return Renderer().isValid(); }

    // The largest size within the one asked for that keeps the picture's proportions.
    QSize FittedSize(const QSize& size) {
        QSize fitted = Renderer().defaultSize();
        if (fitted.isEmpty()) return size;
        fitted.scale(size, Qt::KeepAspectRatio);
        return fitted;
    }

    QPixmap Picture(const QSize& size, QIcon::Mode mode) {
        if (!IsValid() || size.isEmpty()) return {};
        const QSize fitted = FittedSize(size);
        const Key key{fitted.width(), fitted.height(), mode};
        if (const auto known = m_drawn.constFind(key); known != m_drawn.cend()) return *known;
        QPixmap picture = mode == QIcon::Normal ? Drawn(fitted) : Styled(Picture(size, QIcon::Normal), mode);
        m_drawn.insert(key, picture);
        return picture;
    }

private:
    struct Key {
        int width;
        int height;
        QIcon::Mode mode;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) {
        return qHashMulti(seed, key.width, key.height, key.mode);
    }

    QSvgRenderer& Renderer() {
        if (!m_renderer) m_renderer.emplace(m_file);
        return *m_renderer;
    }

    QPixmap Drawn(const QSize& size) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        Renderer().render(&painter);
        painter.end();
        return QPixmap::fromImage(std::move(image));
    }

    static QPixmap Styled(const QPixmap& picture, QIcon::Mode mode) {
        if (picture.isNull() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return picture;
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        const QPixmap styled = QApplication::style()->generatedIconPixmap(mode, picture, &option);
        return styled.isNull() ? picture : styled;
    }

    QString m_file;
    std::optional<QSvgRenderer> m_renderer;
    QHash<Key, QPixmap> m_drawn;
};

class tSvgIconEngine final : public QIconEngine {
public:
    explicit tSvgIconEngine(std::shared_ptr<tSvgPictures> pictures) : m_pictures(std::move(pictures)) {}

    QIconEngine* clone() const override { return new tSvgIconEngine(m_pictures); }
    QString key() const override { return QStringLiteral("kdr-svg"); }
    bool isNull() override { return !m_pictures->IsValid(); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return m_pictures->IsValid() ? m_pictures->FittedSize(size) : QSize();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        return m_pictures->Picture(size, mode);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, m_pictures->Picture(rect.size() * ratio, mode));
    }

private:
    std::shared_ptr<tSvgPictures> m_pictures;
};

} // namespace

QIcon SvgIcon(const QString& file) {
    return QIcon(new tSvgIconEngine(std::make_shared<tSvgPictures>(file)));
}

} // namespace kdr
