/*
 * Supplies the fixture and image helpers with which tests draw a board and measure what is seen.
 * Start lays out a puzzle and lets it settle, Capture turns the window into an image, and
 * MatchingShare projects points of the world into that image to compare them with a picture. The
 * driver is kept loaded and shader messages become test failures.
 */
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#ifndef __has_feature
// A compiler without this macro could not parse the conditions below.
#define __has_feature(feature) 0
#endif
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#endif

#include <QDir>

#include "engine/world/noise.h"
#include "support/stage.h"
#include "support/virtual_display.h"

// The largest difference of any channel.
inline int ColorDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The size of `a` rules the loops, so `b` must be at least as large. A difference equal to the
// tolerance does not count.
inline int DifferingPixels(const QImage& a, const QImage& b, int tolerance = 8) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) count += ColorDistance(a.pixel(x, y), b.pixel(x, y)) > tolerance;
    }
    return count;
}

// Patches of unrelated colours without much blue, so that a picture that is shifted or mirrored does not match.
inline QImage Patchwork() {
    // The 21 by 14 patches grow to 840 by 560 pixels, and the default scaling does not blend, so
    // their edges stay sharp.
    QImage patches(21, 14, QImage::Format_RGB32);
    for (int y = 0; y < patches.height(); ++y) {
        for (int x = 0; x < patches.width(); ++x) {
            patches.setPixel(x, y, qRgb(150 + 100 * WhiteNoise(x, y), 150 + 100 * WhiteNoise(y, x + 50), 40));
        }
    }
    return patches.scaled(patches.size() * 40);
}

// What is allocated while one lives is never reported as a leak.
#if __has_feature(address_sanitizer)
using IgnoreLeaks = __lsan::ScopedDisabler;
#else
struct IgnoreLeaks {
    IgnoreLeaks() {}
};
#endif

// Once the driver is unloaded, what it keeps for the life of the process looks like a leak.
inline void KeepDriverLoaded() {
    QByteArrayList libraries;
    dl_iterate_phdr(
        [](dl_phdr_info* library, size_t, void* names) {
            static_cast<QByteArrayList*>(names)->append(library->dlpi_name);
            return 0;
        },
        &libraries);
    for (const QByteArray& name : libraries) {
        // The library is loaded already; opening it again with RTLD_NODELETE marks it to stay, and
        // the handle is not needed.
        if (name.endsWith("_dri.so")) dlopen(name.constData(), RTLD_LAZY | RTLD_NODELETE);
    }
}

// Bases are constructed in this order and destroyed in reverse, so the display is there before the
// stage and outlasts it.
class RenderTest : public testing::Test, private VirtualDisplay, protected Stage {
protected:
    RenderTest() {
        KeepDriverLoaded();
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            if (message.startsWith("Shader")) ADD_FAILURE() << message.toStdString();
        });
    }

    void Start(glm::ivec2 cells, const QImage& picture = Patchwork()) {
        board.InitializePuzzle(picture, cells, {1, static_cast<float>(picture.height()) / picture.width(), 0.05f}, 1);
        // A failed assertion leaves this method but not the test that called it.
        ASSERT_TRUE(board.Settle());
    }

    // Files are numbered from 1 within a test, as in "FlatPiecesFollowTheSolidOutlines-1.png".
    QImage Capture() {
        const QImage frame = window.grabWindow().convertToFormat(QImage::Format_RGB32);
        if (const QString folder = qEnvironmentVariable("INTERLOCK_SCREENSHOTS"); !folder.isEmpty()) {
            const char* test = testing::UnitTest::GetInstance()->current_test_info()->name();
            frame.save(QDir(folder).filePath(QString("%1-%2.png").arg(test).arg(++captures)));
        }
        return frame;
    }

    QRgb ColorAt(const QImage& frame, glm::vec3 worldPoint) const {
        const glm::vec3 point = board.scene.world.camera.WorldToScreenPoint(worldPoint);
        // Screen points count y from the bottom and image rows from the top: in a frame 720 high,
        // y = 0 is row 719.
        return frame.pixel(static_cast<int>(point.x), frame.height() - 1 - static_cast<int>(point.y));
    }

    // The share of a level rectangle's points at which the frame shows `picture`, upright.
    double MatchingShare(const QImage& frame, const QImage& picture, const Bounds& place) const {
        constexpr int STEPS = 97;
        int matches = 0;
        for (int row = 0; row < STEPS; ++row) {
            for (int column = 0; column < STEPS; ++column) {
                const glm::vec2 share = (glm::vec2(column, row) + 0.5f) / static_cast<float>(STEPS);
                const QRgb wanted = picture.pixel(share.x * picture.width(), share.y * picture.height());
                // The picture's top left corner lies at `place.max`, and x and y fall from there.
                // The zero in z keeps the points at the upper height.
                matches += ColorDistance(ColorAt(frame, place.max - glm::vec3(share, 0) * place.Size()), wanted) < 20;
            }
        }
        return static_cast<double>(matches) / (STEPS * STEPS);
    }

private:
    int captures = 0;
};
