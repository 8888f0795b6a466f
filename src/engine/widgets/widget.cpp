/*
 * Passes the item's visibility on to SetActive, but not before the item's QML creation is
 * complete.
 */
#include "engine/widgets/widget.h"

void Widget::componentComplete() {
    QQuickItem::componentComplete();
    SetActive(isVisible());
}

void Widget::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemVisibleHasChanged && isComponentComplete()) SetActive(data.boolValue);
}
