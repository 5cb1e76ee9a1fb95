#pragma once
// What a status-bar panel shows of its text: as much as its width holds,
// cut at the right as the panel paints it, after its picture when it has one.
#include <QFontMetrics>
#include <QString>

#include "platform/KeyedStatusBar.h"

namespace testsupport {

inline QString ShownPanelText(const platform::StatusPanel& panel) {
    QRect area = panel.contentsRect().adjusted(2, 0, -2, 0);
    const QPixmap picture = panel.Picture();
    if (!picture.isNull()) area.setLeft(area.left() + picture.deviceIndependentSize().toSize().width() + 3);
    return panel.fontMetrics().elidedText(panel.Text(), Qt::ElideRight, area.width());
}

}  // namespace testsupport
