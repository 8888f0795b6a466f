import Interlock
import QtQuick
import QtQuick.Layouts

// Holds rows of Theme.entryWidth, as many across as fit.
Grid {
    Layout.fillWidth: true
    columns: Math.max(1, Math.round((width + spacing) / Theme.entryPitch))
    spacing: Theme.gap
}
