#include "DiskSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

bool syncToDisk(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A file system that cannot flush this kind of file (some cannot flush folders) has nothing
  // more to offer: that is not a failure of the flush.
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOSYS;
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}
