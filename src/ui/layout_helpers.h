#pragma once

#include "engine/widgets/widget.h"

// Keeps the item that holds it beneath that item's siblings.
class StayUnder : public Widget {
    Q_OBJECT
    QML_ELEMENT

protected:
    void Update() override;
};

// Shows and hides a section with one button.
class Collapser : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    SCENE_WIDGET(Element, content)
    VIEW_STATE(bool, collapsed, true)

public slots:
    void OnClick();

protected:
    void OnEnable() override { Setup(); }

private:
    void Setup() { content.Show(!collapsed); }
};
