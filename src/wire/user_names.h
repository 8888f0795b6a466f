// What a user name may hold, as the app checks it before sending and the server before storing.
#pragma once

#include <QStringView>

// Whether a name holds a character that does not show what it is, so that the name could pass for another: one that
// is not assigned yet or is for private use, a control or format character, one that is ignored when drawn (U+200B,
// U+2065, U+FEFF...), or a filler that some scripts draw as nothing. The joiners U+200C and U+200D count only where
// they do not change how the name is drawn: after a virama, or for U+200C between letters that would otherwise join,
// and for U+200D between two emoji. A variation selector counts unless it makes a symbol an emoji or text, as it
// does in a keycap (1, U+FE0F, U+20E3).
bool HasHiddenCharacter(QStringView text);
