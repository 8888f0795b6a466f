#include "engine/platform/image_picker.h"

#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>

#include "engine/core/log.h"

namespace {

// Qt's own dialog, which is a native one where the desktop offers it and otherwise one drawn in the window.
constexpr const char* FILE_DIALOG = R"(import QtQuick.Dialogs
FileDialog { fileMode: FileDialog.OpenFile })";

// Hands on the dialog's answer and then removes the dialog.
class FileDialogAnswer : public QObject {
    Q_OBJECT

public:
    FileDialogAnswer(QObject* dialog, std::function<void(QString)> chosen)
        : QObject(dialog), dialog(dialog), chosen(std::move(chosen)) {
        connect(dialog, SIGNAL(accepted()), this, SLOT(Accepted()));
        connect(dialog, SIGNAL(rejected()), this, SLOT(Rejected()));
    }

private slots:
    void Accepted() {
        const QString path = dialog->property("selectedFile").toUrl().toLocalFile();
        dialog->deleteLater();
        if (!path.isEmpty()) chosen(path);
    }
    void Rejected() { dialog->deleteLater(); }

private:
    QObject* dialog;
    std::function<void(QString)> chosen;
};

// Where the user keeps pictures, or else the home directory.
QString PicturesFolder() {
    for (const auto place : {QStandardPaths::PicturesLocation, QStandardPaths::HomeLocation}) {
        const QString folder = QStandardPaths::writableLocation(place);
        if (QFileInfo(folder).isDir()) return folder;
    }
    return {};
}

}  // namespace

void ImagePicker::BrowseForFile(QQuickItem* over, FileChoice choice) {
    QQmlEngine* engine = qmlEngine(over);
    QQmlComponent component(engine);
    component.setData(FILE_DIALOG, QUrl());
    QObject* dialog = component.createWithInitialProperties({{"title", choice.title},
                                                             {"nameFilters", choice.nameFilters},
                                                             {"currentFolder", QUrl::fromLocalFile(PicturesFolder())},
                                                             {"parentWindow", QVariant::fromValue(over->window())}});
    if (!dialog) {
        LogError("The file dialog cannot be made: ", component.errorString());
        return;
    }
    dialog->setParent(over);
    new FileDialogAnswer(dialog, std::move(choice.chosen));
    QMetaObject::invokeMethod(dialog, "open");
}

void ImagePicker::ImageSelected(const QString& path, int orientation) const {
    for (Listener* listener : std::vector(listeners)) listener->OnImageSelect(path, orientation);
}

void ImagePicker::ImageLoaded(const QString& path, const QImage& image, int orientation) const {
    for (Listener* listener : std::vector(listeners)) listener->OnImageLoad(path, image, orientation);
}

void ImagePicker::Failed(const QString& message) const {
    for (Listener* listener : std::vector(listeners)) listener->OnError(message);
}

#include "image_picker.moc"
