// The meeting point of C++ and the QML scene. A page, a row or a panel is a Widget; its QML file lays it out, binds
// the references that the macros below declare, and calls its slots.
#pragma once

#include <QProperty>
#include <QQuickItem>

#include "engine/core/component.h"
#include "engine/widgets/controls.h"

// A component that is active while its item is visible.
class Widget : public QQuickItem, public Component {
    Q_OBJECT

public:
    Widget() : Component(false) {}

    void Show(bool shown = true) { setVisible(shown); }
    void Hide() { setVisible(false); }

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
};

// A reference that the scene must bind, to a C++ object: SCENE_REF(Picture, image) declares Picture* image.
#define SCENE_REF(Type, name)                   \
    Q_PROPERTY(Type* name MEMBER name REQUIRED) \
    class Type* name = nullptr;

// The same without including the type's header, which keeps a header with many references light.
#define SCENE_PART(Type, name, header) \
    Q_MOC_INCLUDE(header)              \
    SCENE_REF(Type, name)

// A reference that the scene must bind, to a control: SCENE_WIDGET(Label, title) declares Label title.
#define SCENE_WIDGET(Handle, name)                    \
    Q_PROPERTY(QQuickItem* name MEMBER name REQUIRED) \
    Handle name;

// A value that the scene may set.
#define SCENE_SETTING(Type, name, initial) \
    Q_PROPERTY(Type name MEMBER name)      \
    Type name = initial;

// A value that C++ assigns and the scene's bindings follow.
#define VIEW_STATE(Type, name, initial)                         \
    Q_PROPERTY(Type name READ Read_##name BINDABLE Bind_##name) \
    QProperty<Type> name{static_cast<Type>(initial)};           \
    Type Read_##name() const { return name.value(); }           \
    QBindable<Type> Bind_##name() { return &name; }
