#pragma once

#include "engine/widgets/widget.h"

// The panel that slides in from the left and leads to the main pages.
class SideMenu : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    VIEW_STATE(bool, open, false)

public slots:
    void Open() { open = true; }
    void Close() { open = false; }
};
