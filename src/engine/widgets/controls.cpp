/*
 * Carries out the control handles' work on their QML items: properties are read and set by name,
 * with a warning if that fails, and list rows are created from templates and removed again.
 */
#include "engine/widgets/controls.h"

#include <QQmlContext>
#include <stdexcept>

namespace {

void PolishDownwards(QQuickItem* item) {
    item->ensurePolished();
    for (QQuickItem* child : item->childItems()) {
        if (child->isVisible()) PolishDownwards(child);
    }
    // Once more, because its size may follow from its children's.
    item->ensurePolished();
}

}  // namespace

QVariant Element::Get(const char* property) const {
    const QVariant value = item->property(property);
    if (!value.isValid()) qWarning() << item << "has no property" << property;
    return value;
}

void Element::Set(const char* property, const QVariant& value) const {
    if (!item->setProperty(property, value)) qWarning() << item << "has no property" << property;
}

// Later siblings are painted over earlier ones of equal z. The item must have a parent.
void Element::BringToFront() const {
    const QQuickItem* last = item->parentItem()->childItems().last();
    if (last != item) item->stackAfter(last);
}

void Element::Relayout() const { PolishDownwards(item); }

void Label::ShowText(const QString& text) const {
    SetText(text);
    Show(!text.isEmpty());
}

double ScrollView::Range() const { return std::max(0.0, Get("contentHeight").toDouble() - item->height()); }

// With content 500 high in a view of 200, the range is 300, so a contentY of 150 gives 0.5.
double ScrollView::Position() const { return Range() > 0 ? Get("contentY").toDouble() / Range() : 1; }

void ScrollView::SetPosition(double position) const {
    // A flick still under way would carry the content on from the new position.
    QMetaObject::invokeMethod(item, "cancelFlick");
    Set("contentY", position * Range());
}

QQuickItem* RowList::Instantiate(QQmlComponent* rowTemplate, int index) const {
    auto* row = qobject_cast<QQuickItem*>(rowTemplate->beginCreate(rowTemplate->creationContext()));
    if (!row) throw std::runtime_error(rowTemplate->errorString().toStdString());
    // The parents are set before completeCreate, so that the row's bindings can already use them.
    row->setParent(item);
    row->setParentItem(item);
    // Count includes the new row by now. With three older rows, index 1 puts it before the second,
    // while index 3 leaves it at the end.
    if (index >= 0 && index < Count() - 1) row->stackBefore(item->childItems()[index]);
    rowTemplate->completeCreate();
    return row;
}

void RowList::Remove(QQuickItem* row) const {
    // It moves to a parent outside the scene, since bindings that read `parent` must not find none.
    auto* bin = new QQuickItem;
    // Owned by the list, so the bin goes with it if the row has not been destroyed by then.
    bin->setParent(item);
    bin->setSize(item->size());
    row->setVisible(false);
    row->setParentItem(bin);
    QObject::connect(row, &QObject::destroyed, bin, &QObject::deleteLater);
    row->deleteLater();
}
