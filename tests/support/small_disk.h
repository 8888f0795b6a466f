// A file system of its own and of a few pages, mounted in a temporary directory for as long as it lives, which a
// test can fill to the last byte.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <string>

class SmallDisk {
public:
    explicit SmallDisk(int kibibytes) {
        const std::string options = "size=" + std::to_string(kibibytes) + "k,mode=0700";
        if (mount("tmpfs", QFile::encodeName(directory.path()).constData(), "tmpfs", 0, options.c_str()) == 0) {
            mounted = true;
        } else {
            problem = std::string("cannot mount a tmpfs, which needs root: ") + strerror(errno);
        }
    }

    ~SmallDisk() {
        if (mounted) umount2(QFile::encodeName(directory.path()).constData(), MNT_DETACH);
    }

    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Empty when the disk is there.
    const std::string& Problem() const { return problem; }
    QString Path() const { return directory.path(); }

    // Takes every byte that is left, in a file of its own.
    void Fill() const {
        const int file = open(QFile::encodeName(directory.filePath("filling")).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        const std::string block(4096, 'x');
        for (size_t size = block.size(); size > 0; size /= 2) {
            while (write(file, block.data(), size) == static_cast<ssize_t>(size)) {
            }
        }
        close(file);
    }

    // Gives the space back.
    void Empty() const { QFile::remove(directory.filePath("filling")); }

private:
    QTemporaryDir directory;
    bool mounted = false;
    std::string problem;
};
