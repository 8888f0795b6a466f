#pragma once

#include <span>

#include "app/screen_layout.h"
#include "social/people.h"

class PlayerName;

// The other members' name tags in centred rows. One list lies over the board, and one in a workshop's lobby.
class PlayerList : public Widget, public ResolutionChangedListener {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr int NAME_SPACING = 6;
    static constexpr int TOP_MARGIN = 5;
    static constexpr int ROW_HEIGHT = 38;

    // For what holds of a user wherever they are listed.
    static inline std::vector<PlayerList*> all;

    SCENE_REF(QQmlComponent, playerNameTemplate)

    PlayerList() { all.push_back(this); }
    ~PlayerList() override { std::erase(all, this); }

    // Sorts the given list. Members who stay keep their tags.
    void Populate(std::vector<UserInfo>& membersList);
    void Layout();
    void ResolutionChanged() override { LayoutAfterDelay(); }

    // These do nothing for a user without a tag.
    void UpdateUserState(int userId);
    void DisplayVolume(int userID, double volume);
    void SetUsername(int userId, const QString& username);

    void SetAllMuteStates(bool muted);

protected:
    void OnStart() override;
    void OnEnable() override { LayoutAfterDelay(); }

private:
    void LayoutAfterDelay();
    Task LayoutInNextFrame();
    void FillRow(int rowIndex, double rowWidth, std::span<PlayerName* const> row) const;

    RowList tags{this};
    std::map<int, PlayerName*> playerNames;
};
