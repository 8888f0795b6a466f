#include "app/main.h"
#include "social/chat_panel.h"

void Main::UpdateChatState() { chatButton.Show(MemberCount() > 1 || !chatPanel->chatLog.isEmpty()); }
