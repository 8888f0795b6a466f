// Typed handles for the scene's controls. A handle is a pointer: copy it freely, and use -> for the item itself.
// Setting a value from C++ never fires the signal that the user's change of it does.
#pragma once

#include <QQmlComponent>
#include <QQuickItem>
#include <vector>

class Element {
public:
    Element(QQuickItem* item = nullptr) : item(item) {}

    operator QQuickItem*() const { return item; }
    QQuickItem* operator->() const { return item; }

    void Show(bool shown = true) const { item->setVisible(shown); }
    void Hide() const { Show(false); }
    // False also while something that holds it is hidden.
    bool IsShown() const { return item->isVisible(); }
    void Enable(bool enabled = true) const { item->setEnabled(enabled); }
    void BringToFront() const;
    // Settles the layouts within it now, for code that is about to read a size.
    void Relayout() const;

protected:
    QVariant Get(const char* property) const;
    void Set(const char* property, const QVariant& value) const;

    QQuickItem* item;
};

// Anything with a text: a label or a button.
class Label : public Element {
public:
    using Element::Element;

    QString Text() const { return Get("text").toString(); }
    void SetText(const QString& text) const { Set("text", text); }
    // Sets the text, and shows the label unless it is empty.
    void ShowText(const QString& text) const;
};

class InputField : public Label {
public:
    using Label::Label;

    void Focus() const { item->forceActiveFocus(); }
};

class Toggle : public Label {
public:
    using Label::Label;

    bool IsOn() const { return Get("checked").toBool(); }
    void SetOn(bool on) const { Set("checked", on); }
};

class Dropdown : public Element {
public:
    using Element::Element;

    QStringList Options() const { return Get("model").toStringList(); }
    void SetOptions(const QStringList& options) const { Set("model", options); }
    // For options that are each in a language of its own: their codes, "de", "ja", so that each gets its font.
    void SetOptionLanguages(const QStringList& codes) const { Set("optionLanguages", codes); }
    int Index() const { return Get("currentIndex").toInt(); }
    void SetIndex(int index) const { Set("currentIndex", index); }
};

class Slider : public Element {
public:
    using Element::Element;

    double Value() const { return Get("value").toDouble(); }
    void SetValue(double value) const { Set("value", value); }
};

class ScrollView : public Element {
public:
    using Element::Element;

    // 0 at the top and 1 at the end; 1 also when everything fits.
    double Position() const;
    void SetPosition(double position) const;
    bool IsAtTop() const { return Get("contentY").toDouble() <= 0; }

private:
    double Range() const;
};

// A column, grid or flow whose children are all rows made from templates.
class RowList : public Element {
public:
    using Element::Element;

    int Count() const { return item->childItems().size(); }

    // At the end, unless an index is given.
    template <class Row>
    Row* Add(QQmlComponent* rowTemplate, int index = -1) const {
        return qobject_cast<Row*>(Instantiate(rowTemplate, index));
    }

    template <class Row = QQuickItem>
    std::vector<Row*> Rows() const {
        std::vector<Row*> rows;
        for (QQuickItem* child : item->childItems()) {
            if (Row* row = qobject_cast<Row*>(child)) rows.push_back(row);
        }
        return rows;
    }

    // The row leaves the list and its tasks end at once. It is destroyed later, so a row may remove itself.
    void Remove(QQuickItem* row) const;

private:
    QQuickItem* Instantiate(QQmlComponent* rowTemplate, int index) const;
};
