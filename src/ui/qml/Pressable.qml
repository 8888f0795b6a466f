import Interlock
import QtQuick
import QtQuick.Templates as T

// What every kind of button has in common.
T.AbstractButton {
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    implicitHeight: Math.max(Theme.touchTarget, implicitContentHeight + topPadding + bottomPadding)
    implicitWidth: Math.max(Theme.touchTarget, implicitContentWidth + leftPadding + rightPadding)
    opacity: enabled ? 1 : Theme.disabledOpacity
    Accessible.name: text
    Accessible.role: Accessible.Button
    Keys.onEnterPressed: clicked()
    Keys.onReturnPressed: clicked()
}
