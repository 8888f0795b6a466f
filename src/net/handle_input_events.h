#pragma once

#include <QByteArray>

#include "engine/core/component.h"

// Cuts what the game server has sent into messages, and hands each to the handler of its command.
class HandleInputEvents : public Component {
public:
    // A message that does not parse, or whose handler fails, is logged and harms no other.
    static void Dispatch(const QByteArray& messageText);

protected:
    void Update() override;
};
