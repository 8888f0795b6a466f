#include "app/main.h"
#include "engine/core/log.h"
#include "net/network.h"

void Main::DisconnectEventReceived() {
    Log("DisconnectEventReceived()");
    Network::instance->CloseSocket();
}
