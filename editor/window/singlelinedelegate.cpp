#include "singlelinedelegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

namespace kdr {

namespace {

// Whether a text surely fits the width, told without shaping it: for Latin letters the characters'
// own advances plus a pixel each are more than kerning ever adds.
bool SurelyFits(const QFontMetricsF& metrics, const QString& text, int width) {
    qreal total = 0;
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x0300) return false;
        total += metrics.horizontalAdvance(ch) + 1;
        if (total > width) return false;
    }
    return true;
}

} // namespace

void tSingleLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    // Icons, check boxes, wrapped or broken lines and the focus frame: the style's own way. Line
    // breaks reach the text as line separators.
    const auto extras = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration |
                        QStyleOptionViewItem::WrapText;
    if ((item.features & extras) || (item.state & QStyle::State_HasFocus) ||
        item.text.contains(QChar::LineSeparator)) {
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        return;
    }
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
    if (item.text.isEmpty()) return;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = item.rect.adjusted(margin, 0, -margin, 0);
    const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : item.state & QStyle::State_Active   ? QPalette::Normal
                                                                             : QPalette::Inactive;
    // Only a text too wide is elided: measuring it is much cheaper than eliding it, and a text at the
    // left edge that surely fits needs no measuring at all. The text stands where the style's own
    // layout puts it, to the fraction of a pixel.
    const Qt::Alignment horizontal = QStyle::visualAlignment(item.direction, item.displayAlignment);
    const bool atLeft = !(horizontal & (Qt::AlignRight | Qt::AlignHCenter));
    const QFontMetrics& metrics = item.fontMetrics;
    const QFontMetricsF exact(item.font);
    QString text = item.text;
    qreal width = 0;
    if (!atLeft || !SurelyFits(exact, text, area.width())) {
        width = exact.horizontalAdvance(text);
        if (width > area.width()) {
            text = metrics.elidedText(text, item.textElideMode, area.width());
            width = exact.horizontalAdvance(text);
        }
    }
    qreal x = area.left();
    if (horizontal & Qt::AlignRight)
        x += area.width() - width;
    else if (horizontal & Qt::AlignHCenter)
        x += (area.width() - width) / 2;
    int y = area.top() + (area.height() - metrics.height()) / 2;
    if (item.displayAlignment & Qt::AlignTop)
        y = area.top();
    else if (item.displayAlignment & Qt::AlignBottom)
        y = area.bottom() + 1 - metrics.height();
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(group, item.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                  : QPalette::Text));
    painter->drawText(QPointF(x, y + metrics.ascent()), text);
    painter->restore();
}

} // namespace kdr
