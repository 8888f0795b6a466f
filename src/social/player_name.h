#pragma once

#include <QColor>

#include "engine/widgets/widget.h"

// A member's name tag, which lights up while they speak and opens the context menu when tapped.
class PlayerName : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr double TEMP_FULL_LENGTH_DURATION = 5;
    static constexpr int NUM_COLOR_STEPS = 20;

    SCENE_WIDGET(Label, nameText)
    SCENE_WIDGET(Element, muteImage)
    SCENE_WIDGET(Element, localMuteImage)
    SCENE_WIDGET(Element, ignoreImage)
    SCENE_SETTING(QColor, lowVolumeColor, QColor::fromRgbF(0, 0, 0, 0.5f))
    SCENE_SETTING(QColor, highVolumeColor, QColor::fromRgbF(0.8f, 0.8f, 0.61f, 0.5f))
    VIEW_STATE(QColor, backgroundColor, QColor())

    // Which of the colours shows a voice's energy, from 0 to 1.
    static int ColorStep(double volume);

    void Init(int id, const QString& name);
    void UpdateUserState();
    // Hides the icon until the member next tells of their microphone.
    void ResetMuteState() { muteImage.Hide(); }
    void Layout(bool abbreviate);
    void DisplayVolume(double volume) { backgroundColor = colorSteps[ColorStep(volume)]; }
    void SetUsername(const QString& name);

    int userId = 0;

public slots:
    void OnClick();

private:
    Task TempShowFullLength();

    static inline std::vector<QColor> colorSteps;  // The first tag makes them for all.

    QString username;
    bool shorten = false;
    std::optional<double> startTempFullLength;  // The real time of the last tap.
};
