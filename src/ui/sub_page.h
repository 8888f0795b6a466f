#pragma once

#include "app/navigation.h"
#include "engine/widgets/widget.h"

// A page whose back button returns to the page from which it was opened.
class SubPage : public Widget {
    Q_OBJECT
    QML_ANONYMOUS

public slots:
    void OnClick_Back();

protected:
    // An override calls this one.
    void OnEnable() override;

    Navigation::Page prevPage = Navigation::Page::None;
};
