// What a user name may hold, as the app checks it before sending and the server before storing.
#pragma once

#include <QStringView>

// A character that shows nothing, or turns the direction of the text around it, so that a name holding it could pass
// for another: control and format characters (U+202E, U+200B, U+FEFF...), line and paragraph separators, and the
// fillers that some scripts draw as nothing.
bool IsHiddenCharacter(char32_t character);
// Also refuses a variation selector anywhere but after a symbol, where it chooses the symbol's look.
bool HasHiddenCharacter(QStringView text);
