/*
 * Shows a file dialog made from QML and passes a gallery's reports on to the listeners.
 * BrowseForFile makes the dialog, ties its life to the given item, attaches a FileDialogAnswer and
 * returns; the answer comes later, through the dialog's signals. The three reporting methods walk
 * a copy of the listeners, so that a callback may subscribe or unsubscribe without upsetting the
 * loop.
 */
#include "engine/platform/image_picker.h"

#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include "engine/core/log.h"

namespace {

// The app's own dialog, in its own style and language.
constexpr const char* FILE_DIALOG = R"(import Interlock
FileDialogView {})";

// Hands on the dialog's answer, and removes the dialog once it has closed.
class FileDialogAnswer : public QObject {
    Q_OBJECT

public:
    // As the dialog's child, this object is destroyed along with it, so nobody has to keep the
    // pointer.
    FileDialogAnswer(QObject* dialog, std::function<void(QString)> chosen)
        : QObject(dialog), dialog(dialog), chosen(std::move(chosen)) {
        // The dialog's type exists only in QML, so its signals are looked up by their text at run
        // time. A signal renamed there would still compile here.
        connect(dialog, SIGNAL(chosen(QString)), this, SLOT(Chosen(QString)));
        connect(dialog, SIGNAL(closed()), this, SLOT(Closed()));
    }

private slots:
    void Chosen(const QString& path) {
        if (!path.isEmpty()) chosen(path);
    }
    // The dialog is still emitting its signal here, so it is deleted only once control is back in
    // the event loop.
    void Closed() { dialog->deleteLater(); }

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

// The patterns of the first filter, "Pictures (*.png *.jpg)", which the dialog shows; every file without one.
QStringList Patterns(const QStringList& nameFilters) {
    if (nameFilters.isEmpty()) return {"*"};
    // Without brackets the whole filter is split, so "*.png *.jpg" gives the same two patterns as
    // "Pictures (*.png *.jpg)".
    static const QRegularExpression inBrackets(R"(\(([^)]*)\))");
    const QRegularExpressionMatch match = inBrackets.match(nameFilters.first());
    const QStringList patterns =
        (match.hasMatch() ? match.captured(1) : nameFilters.first()).split(' ', Qt::SkipEmptyParts);
    return patterns.isEmpty() ? QStringList{"*"} : patterns;
}

}  // namespace

void ImagePicker::BrowseForFile(QQuickItem* over, FileChoice choice) {
    QQuickWindow* window = over->window();
    QQmlComponent component(qmlEngine(over));
    component.setData(FILE_DIALOG, QUrl());
    if (component.isError()) {
        LogError("The file dialog cannot be made: ", component.errorString());
        return;
    }
    QObject* dialog =
        component.createWithInitialProperties({{"title", choice.title},
                                               {"patterns", Patterns(choice.nameFilters)},
                                               {"startFolder", QUrl::fromLocalFile(PicturesFolder())},
                                               {"parent", QVariant::fromValue(window ? window->contentItem() : over)}});
    if (!dialog) {
        LogError("The file dialog cannot be made: ", component.errorString());
        return;
    }
    // The caller owns what a component creates. With the item as parent, a dialog that was never
    // closed still goes when the item does.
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
