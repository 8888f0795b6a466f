#pragma once

#include <QPointer>
#include <QQuickItem>
#include <vector>

// Gives the keyboard to the dialog that holds it, for as long as it is shown: the focus goes into the dialog, Tab and
// Shift+Tab go round its controls alone, Return chooses the default button unless a field or a button has the focus,
// and Escape the cancel button. No key reaches what lies beneath, the board included. When the dialog goes, the focus
// goes back to where it was. Dialogs open over dialogs, and only the topmost takes keys.
class DialogKeys : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // Focused as the dialog opens, unless the dialog has a field, which is focused instead.
    Q_PROPERTY(QQuickItem* defaultButton MEMBER defaultButton)
    // Chosen by Escape; a dialog that cannot be cancelled has none.
    Q_PROPERTY(QQuickItem* cancelButton MEMBER cancelButton)

public:
    ~DialogKeys() override { Close(); }

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Open();
    void Close();
    bool Holds(const QQuickItem* item) const;
    void TakeFocus();
    void MoveFocus(bool forward);
    std::vector<QQuickItem*> FocusableItems() const;

    QQuickItem* defaultButton = nullptr;
    QQuickItem* cancelButton = nullptr;
    QPointer<QQuickItem> previousFocus;
    QPointer<QQuickWindow> watchedWindow;

    static inline std::vector<DialogKeys*> opened;  // The topmost last.
};
