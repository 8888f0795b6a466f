// Where the user's own pictures come from. A phone opens its gallery, and tells every listener what was chosen and how
// it is stored; it also asks for leave to read the shared storage. A desktop has no gallery and needs no leave: it
// shows a file dialog, which gives the chosen file's path.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QQuickItem;

class ImagePicker {
public:
    // How a picture is stored, as the gallery reports it with the picture.
    enum StoredOrientation {
        UPRIGHT,
        UPSIDE_DOWN,
        TURNED_LEFT,
        TURNED_RIGHT,
        MIRRORED_UPRIGHT,
        MIRRORED_UPSIDE_DOWN,
        MIRRORED_TURNED_LEFT,
        MIRRORED_TURNED_RIGHT,
    };

    // Every listener hears every event, and decides for itself whether it concerns it.
    class Listener {
    public:
        virtual ~Listener() = default;

        // The gallery has begun to load the picture.
        virtual void OnImageSelect(const QString& path, int orientation) = 0;
        virtual void OnImageLoad(const QString& path, const QImage& image, int orientation) = 0;
        virtual void OnError(const QString& message) = 0;
    };

    struct FileChoice {
        QString title;
        QStringList nameFilters;              // As "Pictures (*.png *.jpg)".
        std::function<void(QString)> chosen;  // Not called when the user cancels.
    };

    virtual ~ImagePicker() = default;

    // Whether OpenGallery is the way to a picture here, rather than BrowseForFile.
    virtual bool HasGallery() const { return false; }
    virtual void OpenGallery() {}
    // Checks, and where missing asks for, the leave to read and write the shared storage.
    virtual void CheckStoragePermission() {}
    // Opens the dialog in the item's window and returns at once.
    virtual void BrowseForFile(QQuickItem* over, FileChoice choice);

    void Subscribe(Listener* listener) { listeners.push_back(listener); }
    void Unsubscribe(Listener* listener) { std::erase(listeners, listener); }

    // A platform with a gallery, or a test, puts its own in place.
    static ImagePicker*& Current() {
        static ImagePicker desktop;
        static ImagePicker* current = &desktop;
        return current;
    }

protected:
    // What a gallery reports, on the main thread.
    void ImageSelected(const QString& path, int orientation) const;
    void ImageLoaded(const QString& path, const QImage& image, int orientation) const;
    void Failed(const QString& message) const;

private:
    std::vector<Listener*> listeners;
};
