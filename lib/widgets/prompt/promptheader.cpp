#include "promptheader.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QStyle>

namespace kdr {

namespace {

QStyle::StandardPixmap PixmapOf(tPromptIcon icon) {
    switch (icon) {
    case tPromptIcon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case tPromptIcon::Error:
        return QStyle::SP_MessageBoxCritical;
    case tPromptIcon::Question:
        return QStyle::SP_MessageBoxQuestion;
    case tPromptIcon::Information:
    case tPromptIcon::None:
        break;
    }
    return QStyle::SP_MessageBoxInformation;
}

QLabel* TextLabel(const QString& text, const QString& objectName) {
    auto* label = new QLabel(WithLineFeeds(text));
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

void AddPromptHeader(QBoxLayout& layout, tPromptIcon icon, const QString& instruction,
                     const QString& content) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    if (icon != tPromptIcon::None) {
        auto* picture = new QLabel;
        picture->setObjectName(QStringLiteral("icon"));
        const QStyle* style = QApplication::style();
        const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
        picture->setPixmap(style->standardIcon(PixmapOf(icon)).pixmap(size, size));
        picture->setAlignment(Qt::AlignTop);
        row->addWidget(picture, 0, Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    if (!instruction.isEmpty()) {
        QLabel* heading = TextLabel(instruction, QStringLiteral("instruction"));
        QFont font = heading->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.25);
        heading->setFont(font);
        texts->addWidget(heading);
    }
    if (!content.isEmpty()) texts->addWidget(TextLabel(content, QStringLiteral("content")));
    texts->addStretch();
    row->addLayout(texts, 1);
    layout.addLayout(row);
}

QString PromptCaption(const QString& title) {
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

} // namespace kdr
