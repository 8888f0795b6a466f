#pragma once

#include "engine/widgets/widget.h"

class Piece;

// The name tag that floats over a piece that another member holds. Tags that have faded are kept for the next time.
class ReserveMarker : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr double APPEAR_DURATION = 0.4;
    static constexpr double PAUSE_BEFORE_DISAPPEAR_DURATION = 0.8;
    static constexpr double DISAPPEAR_DURATION = 0.8;
    static constexpr double MAX_ALLOWED_DURATION = 20;
    static constexpr double FULL_ALPHA = 1;

    static inline std::vector<ReserveMarker*> freeReserveMarkers;
    static inline std::vector<ReserveMarker*> activeReserveMarkers;

    SCENE_WIDGET(Label, nameText)

    ~ReserveMarker() override;

    static void Activate(QQmlComponent* tagTemplate, RowList canvas, const Piece* piece, const QString& name);
    // Lets the tag over this piece, if it has one, linger and fade.
    static void Deactivate(const Piece* piece);
    static void DeactivateAll();

protected:
    void Update() override;

private:
    static ReserveMarker* Obtain(QQmlComponent* tagTemplate, RowList canvas, const Piece* piece);
    void Init(const Piece* heldPiece, const QString& name);
    void Deactivate(bool immediately);
    void MatchObjectPosition();

    const Piece* piece = nullptr;
    // Real times; 0 while idle, and while no fade-out is pending.
    double activateTime = 0;
    double deactivateTime = 0;
};
