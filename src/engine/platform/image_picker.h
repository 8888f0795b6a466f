#pragma once

#include <QImage>
#include <QString>
#include <algorithm>
#include <vector>

// A phone's gallery, from which the user picks one picture. It answers every page that listens, and a page acts only
// while it is shown. Desktops have none, so this one is never available and their pages open a file browser instead.
class ImagePicker {
public:
    // As the gallery stores it: the four turns, then the same mirrored.
    enum StoredOrientation { UP, DOWN, LEFT, RIGHT, UP_MIRRORED, DOWN_MIRRORED, LEFT_MIRRORED, RIGHT_MIRRORED };

    class Listener {
    public:
        virtual ~Listener() { ImagePicker::Unsubscribe(this); }
        virtual void OnImageSelect(const QString& path, int orientation) = 0;
        virtual void OnImageLoad(const QString& path, const QImage& picture, int orientation) = 0;
        virtual void OnError(const QString& message) = 0;
    };

    virtual ~ImagePicker() = default;

    virtual bool IsAvailable() const { return false; }
    virtual void Open() {}

    // A platform that has a gallery puts its own in place.
    static ImagePicker*& Current() {
        static ImagePicker desktop;
        static ImagePicker* current = &desktop;
        return current;
    }

    static void Subscribe(Listener* listener) { Listeners().push_back(listener); }
    static void Unsubscribe(Listener* listener) { std::erase(Listeners(), listener); }

    // For the platform's own picker, which reports through these.
    static void ImageSelected(const QString& path, int orientation) {
        for (Listener* listener : std::vector(Listeners())) listener->OnImageSelect(path, orientation);
    }
    static void ImageLoaded(const QString& path, const QImage& picture, int orientation) {
        for (Listener* listener : std::vector(Listeners())) listener->OnImageLoad(path, picture, orientation);
    }
    static void Failed(const QString& message) {
        for (Listener* listener : std::vector(Listeners())) listener->OnError(message);
    }

private:
    static std::vector<Listener*>& Listeners() {
        static std::vector<Listener*> listeners;
        return listeners;
    }
};
