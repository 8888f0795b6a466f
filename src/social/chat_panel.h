#pragma once

#include <QColor>

#include "engine/widgets/widget.h"

class Json;

// The one text chat, shared by the board and a workshop's lobby. The user's own lines show when they come back from
// the game server, so everybody reads the same order.
class ChatPanel : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr int MAX_LINE_LENGTH = 500;  // In UTF-16 units.
    static constexpr double SCROLL_TO_END_DURATION = 0.35;

    static inline ChatPanel* instance = nullptr;

    SCENE_WIDGET(InputField, inputField)
    SCENE_WIDGET(ScrollView, chatScrollRect)
    SCENE_WIDGET(RowList, chatContent)
    SCENE_REF(QQmlComponent, lineTemplate)
    SCENE_SETTING(QColor, buttonNormalColor, QColor::fromRgbF(1, 1, 1, 0.75f))
    SCENE_SETTING(QColor, buttonFlashColor, QColor::fromRgbF(1, 1, 0.6f))
    SCENE_SETTING(QColor, buttonOnColor, QColor::fromRgbF(0.992f, 0.593f, 0.197f))

    ChatPanel() { instance = this; }

    // Never ends in half a character.
    static QString CutToLength(const QString& line);

    void UpdateChatState();
    // Places the panel for the current page, or hides it there.
    Q_INVOKABLE void Layout();
    void ResolutionChanged() { Layout(); }
    void ClearLog();
    // To the clipboard, on the pages that have the chat.
    void CopyLog() const;
    void ChatMessageEventReceived(const Json& event);

    void SetHeightLimits(double minimum, double maximum);
    // 1 at the top of the log, and 0 at its end.
    double GetScrollPosition() const { return scrolling_to_end ? 0 : 1 - chatScrollRect.Position(); }
    void SetScrollPosition(double position) const { chatScrollRect.SetPosition(1 - position); }

    QString chatLog;              // All lines as one text.
    bool messageWaiting = false;  // A line has arrived while the panel was closed.

public slots:
    void OnClick_Send();
    void OnEndEdit();

    // A drag of the resize bar, in the panel's coordinates.
    void OnPointerDown(QPointF position);
    void OnDrag(QPointF position);
    void OnPointerUp() { drag.reset(); }

protected:
    void OnEnable() override { ScrollToEnd(); }
    void OnDisable() override { scrolling_to_end = false; }
    void Update() override;

private:
    struct Drag {
        QPointF previousPointerPosition;
        double startingHeight;
        bool startingShowsChatEnd;
    };

    void AppendLine(const QString& speaker, const QString& message);
    bool IsShowingChatEnd() const;
    void ScrollToEnd();
    Task RunScrollToEnd();
    void SetLimitedHeight(double wanted);

    double minHeight = 50;
    double maxHeight = 500;
    std::optional<Drag> drag;
    TaskHandle scrolling;
    bool scrolling_to_end = false;
    bool editEnded = false;  // Since the last frame.
};

// One line of the log. The speaker is set apart from the words, so that no words can pass for another speaker.
class ChatLine : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    VIEW_STATE(QString, speaker, "")
    VIEW_STATE(QString, message, "")
};

// Gives a chat button its colour, which pulses while a line is waiting.
class ChatButtonFlasher : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    VIEW_STATE(QColor, color, Qt::transparent)
    VIEW_STATE(bool, chatIsOpen, false)

protected:
    void Update() override;
};
