#pragma once

#include "engine/widgets/widget.h"

// The start of everything: one large entry for each of the main pages.
class HomePage : public Widget {
    Q_OBJECT
    QML_ELEMENT

protected:
    // A user who comes home after a day away gets the day's library and account.
    void OnEnable() override;
};
