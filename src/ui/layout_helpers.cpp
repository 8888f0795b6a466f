/*
 * Keeps an item first among its siblings, where Qt Quick paints it lowest at equal z, toggles a
 * section and empties lists.
 */
#include "ui/layout_helpers.h"

#include "app/main.h"

void StayUnder::Update() {
    QQuickItem* item = parentItem();
    const QQuickItem* first = item->parentItem()->childItems().first();
    if (first != item) item->stackBefore(first);
}

void Collapser::OnClick() {
    collapsed = !collapsed;
    Setup();
}

void Main::ClearList(RowList list) {
    for (QQuickItem* row : list.Rows()) list.Remove(row);
}
