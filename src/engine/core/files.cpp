#include "engine/core/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace {

QString dataDirectory;

// Says what errno holds.
QString Failure(const char* step, const QString& path) {
    return QString("Could not %1 %2: %3")
        .arg(step, QFileInfo(path).fileName(), QString::fromLocal8Bit(strerror(errno)));
}

bool WriteWhole(int descriptor, QByteArrayView bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write that takes nothing and reports nothing has met a full disk all the same.
            if (written == 0) errno = ENOSPC;
            return false;
        }
        done += written;
    }
    return true;
}

// A link stays one, and the file that it names is replaced. Links that go round in a circle end somewhere all the same.
QFileInfo Target(const QString& path) {
    constexpr int MAX_LINKS = 40;
    QFileInfo file(path);
    for (int links = 0; links < MAX_LINKS && file.isSymLink(); ++links) file.setFile(file.symLinkTarget());
    return file;
}

// So that the new name survives a power cut too. The file is in place by now, whatever this gives.
void SyncDirectory(const QString& directory) {
    const int descriptor = open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0 || fsync(descriptor) != 0) LogError(Failure("flush the directory", directory));
    if (descriptor >= 0) close(descriptor);
}

}  // namespace

FileResult ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QFile::ReadOnly)) return {file.errorString()};
    QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError) return {file.errorString()};
    return {.bytes = std::move(bytes)};
}

// The bytes go to a new file beside the old one, which they replace only once they are all on the disk: a full disk,
// a crash or a power cut leaves the old file as it was.
FileResult WriteFile(const QString& path, QByteArrayView bytes) {
    const QFileInfo target = Target(path);
    QByteArray temporary = QFile::encodeName(target.absoluteFilePath()) + ".XXXXXX";
    // Made readable by the user alone.
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) return {Failure("create a file beside", path)};
    QString error;
    if (!WriteWhole(descriptor, bytes)) {
        error = Failure("write", path);
    } else if (fsync(descriptor) != 0) {
        error = Failure("flush", path);
    }
    if (close(descriptor) != 0 && error.isEmpty()) error = Failure("close", path);
    if (error.isEmpty() && rename(temporary.constData(), QFile::encodeName(target.absoluteFilePath())) != 0) {
        error = Failure("replace", path);
    }
    if (!error.isEmpty()) {
        unlink(temporary.constData());
        return {error};
    }
    SyncDirectory(target.absolutePath());
    return {};
}

bool SetDataDirectory(const QString& path) {
    dataDirectory = QDir(path).absolutePath();
    return QDir().mkpath(dataDirectory) && QTemporaryFile(DataPath("probe")).open();
}

QString DataPath(const QString& relativePath) { return dataDirectory + '/' + relativePath; }
