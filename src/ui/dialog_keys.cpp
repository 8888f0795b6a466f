// The dialog is the item that holds this one. Keys are caught on the window before Qt delivers them, because Tab would
// otherwise leave for the page beneath, a key to a control that was hidden under the focus would go nowhere, and the
// board and the shortcuts read every key that reaches the window. The dialog's controls get theirs from here.
#include "ui/dialog_keys.h"

#include <QCoreApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QQuickWindow>
#include <algorithm>

namespace {

bool CanTakeFocus(const QQuickItem* item) { return item && item->isVisible() && item->isEnabled(); }

bool TakesText(QQuickItem* item) {
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(item, &query);
    return query.value(Qt::ImEnabled).toBool();
}

bool IsButton(const QQuickItem* item) { return item->inherits("QQuickAbstractButton"); }

void Choose(QQuickItem* button) {
    if (CanTakeFocus(button)) QMetaObject::invokeMethod(button, "clicked");
}

// As Qt hands a key on, from the focused control up through its parents, but no further than the dialog.
void Deliver(QKeyEvent& key, QQuickItem* focused, const QQuickItem* dialog) {
    for (QQuickItem* item = focused; item && dialog && (item == dialog || dialog->isAncestorOf(item));
         item = item->parentItem()) {
        key.accept();
        QCoreApplication::sendEvent(item, &key);
        if (key.isAccepted()) return;
    }
}

void CollectFocusable(QQuickItem* item, std::vector<QQuickItem*>& items) {
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible() || !child->isEnabled()) continue;
        if (child->activeFocusOnTab()) items.push_back(child);
        CollectFocusable(child, items);
    }
}

}  // namespace

void DialogKeys::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged) value.boolValue ? Open() : Close();
}

void DialogKeys::Open() {
    if (!window() || std::ranges::find(opened, this) != opened.end()) return;
    QQuickItem* focused = window()->activeFocusItem();
    previousFocus = Holds(focused) || focused == window()->contentItem() ? nullptr : focused;
    opened.push_back(this);
    watchedWindow = window();
    watchedWindow->installEventFilter(this);
    // Once the rest of the dialog has been shown too.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (std::ranges::find(opened, this) != opened.end()) TakeFocus();
        },
        Qt::QueuedConnection);
}

void DialogKeys::Close() {
    const auto place = std::ranges::find(opened, this);
    if (place == opened.end()) return;
    const bool topmost = place + 1 == opened.end();
    const auto above = opened.erase(place);
    if (watchedWindow) watchedWindow->removeEventFilter(this);
    if (!topmost) {
        // The dialog above came over this one, and goes back to where this one came from.
        DialogKeys& next = **above;
        if (!next.previousFocus || Holds(next.previousFocus)) next.previousFocus = previousFocus;
        return;
    }
    // What lies beneath a dialog that is still open is out of reach.
    if (!opened.empty() && !opened.back()->Holds(previousFocus)) return opened.back()->TakeFocus();
    if (CanTakeFocus(previousFocus)) previousFocus->forceActiveFocus();
}

bool DialogKeys::Holds(const QQuickItem* item) const {
    const QQuickItem* dialog = parentItem();
    return item && dialog && (item == dialog || dialog->isAncestorOf(item));
}

void DialogKeys::TakeFocus() {
    const QQuickItem* focused = window() ? window()->activeFocusItem() : nullptr;
    if (focused && focused != this && focused != parentItem() && Holds(focused) && focused->isVisible()) return;
    // A dialog with a field is there for what is typed into it.
    const std::vector<QQuickItem*> focusable = FocusableItems();
    const auto field = std::ranges::find_if(focusable, TakesText);
    if (field != focusable.end()) return (*field)->forceActiveFocus();
    if (CanTakeFocus(defaultButton)) return defaultButton->forceActiveFocus();
    if (!focusable.empty()) return focusable.front()->forceActiveFocus();
    forceActiveFocus();
}

void DialogKeys::MoveFocus(bool forward) {
    const std::vector<QQuickItem*> focusable = FocusableItems();
    if (focusable.empty()) return;
    const QQuickItem* focused = window()->activeFocusItem();
    const auto place = std::ranges::find_if(
        focusable, [&](const QQuickItem* item) { return item == focused || item->isAncestorOf(focused); });
    const auto count = static_cast<std::ptrdiff_t>(focusable.size());
    std::ptrdiff_t index = place == focusable.end() ? (forward ? -1 : 0) : place - focusable.begin();
    index = (index + (forward ? 1 : -1) + count) % count;
    focusable[index]->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

std::vector<QQuickItem*> DialogKeys::FocusableItems() const {
    std::vector<QQuickItem*> items;
    if (parentItem()) CollectFocusable(parentItem(), items);
    return items;
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || opened.empty() || opened.back() != this) {
        return QQuickItem::eventFilter(watched, event);
    }
    auto& key = *static_cast<QKeyEvent*>(event);
    TakeFocus();
    QQuickItem* focused = window()->activeFocusItem();
    const bool plain = !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    switch (key.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (!plain) break;
            MoveFocus(key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier));
            return true;
        case Qt::Key_Escape: Choose(cancelButton); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A field and a focused button answer Return themselves.
            if (focused && focused != this && (IsButton(focused) || TakesText(focused))) break;
            Choose(defaultButton);
            return true;
        default: break;
    }
    Deliver(key, focused, parentItem());
    return true;
}
